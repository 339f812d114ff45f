#pragma once

#include <filesystem>
#include <optional>

namespace brelo::mcp {

// The editor to start when none answers: the first existing file of the search order —
// beside this program first, then (on Windows) the usual install locations.
std::optional<std::filesystem::path> findEditorExecutable();

} // namespace brelo::mcp
