#pragma once

#include "options.h"

#include <optional>
#include <string>

namespace brelo::cli {

// The integer value of option `name`, which must lie in lo..hi; none when absent.
// Throws UsageError for anything else.
std::optional<int> intOption(const Options& options, const std::string& name, int lo, int hi);

// The value of -o; throws UsageError when it is missing.
std::string outputFile(const Options& options);

// Checks, before any work is done, that `folder` exists and may be written into.
// Throws Error naming the folder.
void requireOutputFolder(const std::string& folder);

// The folder an output file lands in ("." for a bare file name).
std::string folderOf(const std::string& path);

} // namespace brelo::cli
