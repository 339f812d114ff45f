/*
 * Implements export. It validates the options, works out one target path per input and builds the
 * edit once. Each input is then decoded to a texture no larger than the export limit and handed to
 * exportPhoto with the format and quality. A failing photo is reported on stderr and counted while
 * the rest continue. Progress appears on stderr only when it is a terminal; written paths go to
 * stdout.
 */
#include "commands.h"
#include "edit_options.h"
#include "options.h"
#include "output_options.h"

#include "host/file_io.h"
#include "imaging/export_names.h"
#include "imaging/export_tiles.h"
#include "imaging/file_kinds.h"
#include "imaging/lut_files.h"
#include "imaging/photo_export.h"
#include "imaging/photo_sources.h"

#include <iostream>
#include <limits>
#include <unistd.h>

namespace brelo::cli {

namespace {

constexpr const char* kHelp = R"(Usage:
  brelo-cli export INPUT... [--preset FILE | --look KEY] [--format jpeg|webp|png|tiff]
                   [--quality 50..100] [--max-side N] (-o FILE | -d DIR)
      Export each photo with the edit, as the editor exports it: at full resolution,
      or with its long edge at most N (never enlarged); JPEG by default, TIFF as
      16-bit RGB; the quality (default 92) applies to JPEG and WebP. -o names the
      file (one INPUT); -d writes NAME-Brelo.EXT for each INPUT into DIR, numbering
      repeated names. Each written path is printed. A photo that fails is reported
      and the others still exported; the exit code is then 1. A file is replaced
      only once the new one is complete.
)";

constexpr int kDefaultQuality = 92;

// "file 2/5 a.jpg: tile 3/6" on standard error, redrawn in place, when it is a terminal.
class ProgressLine {
public:
    void show(const std::string& text) const
    {
        // "\r" returns to the start of the line and the escape sequence erases to its end, so each
        // update overwrites the previous one; clear leaves the line empty.
        if (shown_) std::cerr << "\r\033[K" << text << std::flush;
    }
    void clear() const { show(""); }

private:
    // Whether stderr is a terminal is checked once, when the ProgressLine is constructed.
    bool shown_ = ::isatty(STDERR_FILENO) != 0;
};

// A photo opened only to be exported: its size is unknown before decoding, and
// neither decoder enlarges, so the limit itself is asked for.
SourceTexture exportSource(Renderer& renderer, const std::string& input, int limit)
{
    // Both sides are given as the largest int, since the real size is unknown until decoding. Raw
    // files get no bytes; standard files are read into memory first.
    constexpr int unknownSize = std::numeric_limits<int>::max();
    const bool raw = isRawFile(input);
    return uploadSource(renderer, decodeSource(fileRefOf(input), raw ? QByteArray() : host::readFile(input), raw,
                                               unknownSize, unknownSize, limit));
}

std::vector<std::string> targetPaths(const Options& options, ExportFormat format)
{
    const auto file = options.value("-o");
    const auto folder = options.value("-d");
    // Exactly one of -o and -d is required; giving both, or neither, is a usage error.
    if (file.has_value() == folder.has_value()) throw UsageError("give either -o FILE or -d DIR");
    if (file) {
        if (options.positionals.size() != 1) throw UsageError("-o takes one INPUT; use -d DIR for several");
        return {*file};
    }
    std::vector<std::string> names;
    for (const auto& input : options.positionals) names.push_back(fileBaseName(input));
    // One path per input, in input order, so paths[i] matches inputs[i] in runExport.
    return batchExportPaths(*folder, names, formatInfo(format).extension);
}

} // namespace

int runExport(const std::vector<std::string>& args)
{
    const Options options =
        parseOptions(args, {"--preset", "--look", "--format", "--quality", "--max-side", "-o", "-d"});
    if (options.help) {
        std::cout << kHelp;
        return 0;
    }
    const auto& inputs = options.positionals;
    if (inputs.empty()) throw UsageError("needs at least one INPUT");
    const auto format = parseExportFormat(options.value("--format").value_or("jpeg"));
    if (!format) throw UsageError("--format takes jpeg, webp, png or tiff");
    // Quality must lie in 50..100 and defaults to 92; it is stored as a fraction, so 92 becomes
    // 0.92.
    const ExportSettings settings{*format, intOption(options, "--quality", 50, 100).value_or(kDefaultQuality) / 100.0};
    const auto maxSide = intOption(options, "--max-side", 1, std::numeric_limits<int>::max());
    const std::vector<std::string> paths = targetPaths(options, *format);
    const EditState state = editFromOptions(options);
    // The target folder, either -d or the folder of the -o file, is checked before any photo is
    // decoded.
    requireOutputFolder(options.value("-d").value_or(folderOf(paths.front())));

    Renderer renderer;
    registerLayerLuts(renderer, state);
    // The limit combines --max-side with the renderer's largest texture side.
    const int limit = exportLimit(maxSide, renderer.maxTextureSize());
    const ProgressLine progress;
    int failures = 0;
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        const std::string file = "file " + std::to_string(i + 1) + "/" + std::to_string(inputs.size()) + " " +
                                 fileNameOf(inputs[i]) + ": ";
        try {
            progress.show(file + "decoding");
            const SourceTexture source = exportSource(renderer, inputs[i], limit);
            exportPhoto(renderer, source, state, settings, paths[i], [&](int done, int count) {
                progress.show(file + "tile " + std::to_string(done) + "/" + std::to_string(count));
            });
            progress.clear();
            // std::endl flushes, so each path appears as soon as its file is written.
            std::cout << paths[i] << std::endl;
        } catch (const std::exception& e) {
            ++failures;
            progress.clear();
            std::cerr << "brelo-cli export: " << inputs[i] << ": " << e.what() << "\n";
        }
    }
    // Returns 1 if any photo failed, even when others were exported.
    return failures ? 1 : 0;
}

} // namespace brelo::cli
