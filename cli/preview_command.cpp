/*
 * Implements the preview command. All arguments, the edit and the output folder are checked before
 * the photo is opened. It then renders the editor's preview of the photo with the edit, fitted
 * into --max-side pixels, and writes the JPEG to -o. It prints the output path and pixel size
 * separated by a tab.
 */
#include "commands.h"
#include "edit_options.h"
#include "options.h"
#include "output_options.h"

#include "host/file_io.h"
#include "imaging/lut_files.h"
#include "imaging/photo_sources.h"
#include "imaging/preview_jpeg.h"

#include <iostream>
#include <limits>

namespace brelo::cli {

namespace {

constexpr const char* kHelp = R"(Usage:
  brelo-cli preview INPUT [--preset FILE | --look KEY] [--max-side N] -o OUT.jpg
      Write the JPEG preview an agent gets of the photo with the edit: the editor's
      preview rendered at the photo's size fitted into N pixels (default 1024), the
      crop applied. Prints the path and the size.
)";

} // namespace

int runPreview(const std::vector<std::string>& args)
{
    const Options options = parseOptions(args, {"--preset", "--look", "--max-side", "-o"});
    if (options.help) {
        std::cout << kHelp;
        return 0;
    }
    if (options.positionals.size() != 1) throw UsageError("expects exactly one INPUT");
    // The upper bound is the int maximum, so only values below 1 or non-numbers are refused.
    // Without the option, kAgentPreviewLongEdge is used.
    const int maxSide = intOption(options, "--max-side", 1, std::numeric_limits<int>::max()).value_or(kAgentPreviewLongEdge);
    const std::string out = outputFile(options);
    const EditState state = editFromOptions(options);
    // The folder is checked before any rendering, so a bad destination fails fast and nothing is
    // written.
    requireOutputFolder(folderOf(out));

    Renderer renderer;
    const PhotoSources photo = openPhoto(renderer, fileRefOf(options.positionals[0]));
    // The edit's layer LUTs are registered with the renderer before the render that uses them.
    registerLayerLuts(renderer, state);
    const PreviewJPEG preview = renderPreviewJPEG(renderer, photo.preview, photo.width, photo.height, state, maxSide);
    // Both photo sources are released once the JPEG bytes exist, before the file is written.
    renderer.dispose(photo.preview);
    renderer.dispose(photo.thumbSource);
    host::writeFile(out, preview.bytes);
    std::cout << out << "\t" << preview.width << "x" << preview.height << "\n";
    return 0;
}

} // namespace brelo::cli
