/*
 * Implements info. For each path it times a decode the way the photo would open: a raw develop at
 * the preview and thumbnail sizes, or the standard decode. It reports the route, full size,
 * preview size and milliseconds, either as tab-separated lines or as one JSON array printed at the
 * end. A failing file is counted and reported without stopping the others.
 */
#include "commands.h"
#include "options.h"

#include "host/raw_develop.h"
#include "imaging/file_kinds.h"
#include "imaging/photo_sources.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cmath>
#include <iostream>

namespace brelo::cli {

namespace {

constexpr const char* kHelp = R"(Usage:
  brelo-cli info INPUT... [--json]
      For each photo: its route (standard or raw), full size, preview size and the
      time to decode it into preview sources. A file that cannot be opened is
      reported and the others still processed; the exit code is then 1.
)";

nlohmann::json describe(const std::string& path)
{
    const FileRef file = fileRefOf(path);
    const auto start = std::chrono::steady_clock::now();
    nlohmann::json out{{"file", path}};
    if (isRawFile(path)) {
        // The preview size is requested first, so images.at(0) is the preview; at throws if no
        // image came back, and runInfo reports that as a failure.
        const auto developed = host::rawDecode(path, {kPreviewLongEdge, kThumbSourceLongEdge});
        out.update({{"route", "raw"},
                    {"width", developed.fullWidth},
                    {"height", developed.fullHeight},
                    {"preview_width", developed.images.at(0).width},
                    {"preview_height", developed.images.at(0).height}});
    } else {
        const DecodedPhoto photo = decodeStandardPhoto(file);
        out.update({{"route", "standard"},
                    {"width", photo.width},
                    {"height", photo.height},
                    {"preview_width", photo.preview.width},
                    {"preview_height", photo.preview.height}});
    }
    // The timing starts after fileRefOf and ends after the result is built, so it covers the
    // decode and the JSON assembly.
    const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - start;
    // Rounded to one decimal: 123.456 ms becomes 1234.56, rounds to 1235 and divides back to
    // 123.5.
    out["decode_ms"] = std::round(elapsed.count() * 10) / 10;
    return out;
}

} // namespace

int runInfo(const std::vector<std::string>& args)
{
    const Options options = parseOptions(args, {}, {"--json"});
    if (options.help) {
        std::cout << kHelp;
        return 0;
    }
    if (options.positionals.empty()) throw UsageError("needs at least one INPUT");
    const bool json = options.flags.count("--json") > 0;
    nlohmann::json all = nlohmann::json::array();
    int failures = 0;
    for (const auto& path : options.positionals) {
        try {
            const nlohmann::json d = describe(path);
            // With --json every entry, failures included, goes into one array printed after the
            // loop, so the output is a single JSON document even when every file fails.
            if (json) {
                all.push_back(d);
            } else {
                // Reads back the fields describe set; the numbers print in JSON form.
                std::cout << path << "\t" << d["route"].get<std::string>() << "\t" << d["width"] << "x" << d["height"]
                          << "\tpreview " << d["preview_width"] << "x" << d["preview_height"] << "\t" << d["decode_ms"]
                          << " ms\n";
            }
        } catch (const std::exception& e) {
            ++failures;
            std::cerr << "brelo-cli info: " << path << ": " << e.what() << "\n";
            // A failure also gets an entry with its error text in JSON mode, so the array holds
            // one element per path.
            if (json) all.push_back({{"file", path}, {"error", e.what()}});
        }
    }
    if (json) std::cout << all.dump(2) << "\n";
    return failures ? 1 : 0;
}

} // namespace brelo::cli
