/*
 * Helpers commands use to check output-related options before any rendering: a bounded integer
 * option, the required -o path, and a test that the destination folder exists and is writable.
 * Calling mistakes throw UsageError and filesystem problems throw Error.
 */
#include "output_options.h"

#include "model/error.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <unistd.h>

namespace brelo::cli {

std::optional<int> intOption(const Options& options, const std::string& name, int lo, int hi)
{
    const auto text = options.value(name);
    if (!text) return std::nullopt;
    int value = 0;
    const char* end = text->data() + text->size();
    // The whole text must be consumed and in range. "12px" stops at 'p' and is refused, and "+5"
    // or " 5" fail because from_chars accepts neither a plus sign nor leading space.
    const auto [stop, error] = std::from_chars(text->data(), end, value);
    if (error != std::errc() || stop != end || value < lo || value > hi)
        throw UsageError(name + " takes a whole number from " + std::to_string(lo) + " to " + std::to_string(hi) +
                         ", not \"" + *text + "\"");
    return value;
}

std::string outputFile(const Options& options)
{
    const auto out = options.value("-o");
    if (!out) throw UsageError("needs -o FILE");
    return *out;
}

void requireOutputFolder(const std::string& folder)
{
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error))
        throw Error("The output folder \"" + folder + "\" does not exist");
    // Also catches a read-only file system, which permission bits do not show.
    if (::access(folder.c_str(), W_OK | X_OK) != 0)
        throw Error("Could not write into the output folder \"" + folder + "\": " + std::strerror(errno));
}

std::string folderOf(const std::string& path)
{
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    // "x.jpg" has an empty parent and gives "."; "/a/b/x.jpg" gives "/a/b".
    return parent.empty() ? "." : parent.string();
}

} // namespace brelo::cli
