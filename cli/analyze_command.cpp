/*
 * Implements analyze. It validates the options, builds the edit from a preset or a look, opens the
 * photo and renders the preview once as the editor does. It then prints pretty JSON with the file
 * name, the chosen source, the full size and the analysis of either the edited preview or the
 * unedited original.
 */
#include "commands.h"
#include "edit_options.h"
#include "options.h"

#include "imaging/file_kinds.h"
#include "imaging/image_analysis.h"
#include "imaging/lut_files.h"
#include "imaging/photo_sources.h"
#include "imaging/preview_render.h"

#include <iostream>

namespace brelo::cli {

namespace {

constexpr const char* kHelp = R"(Usage:
  brelo-cli analyze INPUT [--preset FILE | --look KEY] [--source original|preview]
      Print the tonal and colour analysis an agent gets for the photo, computed at
      preview size as the editor computes it: of the edited preview (default) or
      of the original.
)";

} // namespace

int runAnalyze(const std::vector<std::string>& args)
{
    const Options options = parseOptions(args, {"--preset", "--look", "--source"});
    if (options.help) {
        std::cout << kHelp;
        return 0;
    }
    if (options.positionals.size() != 1) throw UsageError("expects exactly one INPUT");
    const std::string source = options.value("--source").value_or("preview");
    if (source != "preview" && source != "original") throw UsageError("--source takes original or preview");
    const EditState state = editFromOptions(options);
    const FileRef file = fileRefOf(options.positionals[0]);

    Renderer renderer;
    const PhotoSources photo = openPhoto(renderer, file);
    // The LUT files named by the edit's layers are registered before the render that uses them.
    registerLayerLuts(renderer, state);
    const PreviewRender shown = renderPreview(renderer, photo.preview, photo.original, state, state.crop);
    // Both textures are released once rendering is done; the analysis works only on the bitmaps
    // held in shown.
    renderer.dispose(photo.preview);
    renderer.dispose(photo.thumbSource);

    const bool original = source == "original";
    const Bitmap& image = original ? *shown.original : *shown.preview;
    nlohmann::json result{{"file_name", file.name}, {"source", source}, {"width", photo.width}, {"height", photo.height}};
    // For the preview, the histogram the render already produced is reused; for the original a new
    // one is computed. The last argument is true only for the edited preview.
    result.update(imageAnalysisJson(image, original ? analysisHistogram(image) : shown.histogram, !original));
    std::cout << result.dump(2) << "\n";
    return 0;
}

} // namespace brelo::cli
