/*
 * Looks for the editor's program by trying candidate paths in a fixed order and returning the
 * first that is a regular file. Names next to this program's own folder come first; on Windows,
 * the per-user and Program Files install folders follow.
 */
#include "editor_executable.h"

#include "platform.h"

#include <vector>

namespace brelo::mcp {
namespace {

namespace fs = std::filesystem;

std::vector<fs::path> searchOrder()
{
    std::vector<fs::path> candidates;
    if (const fs::path own = platform::ownExecutableFolder(); !own.empty()) {
        for (const auto& name : platform::editorExecutableNames())
            candidates.push_back(own / name);
    }
#ifdef _WIN32
    if (const auto local = platform::environmentVariable("LOCALAPPDATA")) {
        candidates.push_back(fs::path(*local) / "Brelo" / "Brelo.exe");
        candidates.push_back(fs::path(*local) / "Programs" / "Brelo" / "Brelo.exe");
    }
    if (const auto programs = platform::environmentVariable("ProgramFiles"))
        candidates.push_back(fs::path(*programs) / "Brelo" / "Brelo.exe");
#endif
    return candidates;
}

} // namespace

std::optional<fs::path> findEditorExecutable()
{
    for (const auto& candidate : searchOrder()) {
        // The error_code overload makes an unreadable path count as not found instead of throwing.
        std::error_code error;
        if (fs::is_regular_file(candidate, error))
            return candidate;
    }
    return std::nullopt;
}

} // namespace brelo::mcp
