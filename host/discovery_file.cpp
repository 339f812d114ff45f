/*
 * Publishes the bridge's port and token in a private JSON file in the home folder, and removes
 * that file at exit. writeDiscoveryFile makes the folder, writes a temporary file named after the
 * process with owner-only permissions, then renames it over the target. removeDiscoveryFile reads
 * the file back and deletes it only if it still holds this editor's token.
 */
#include "discovery_file.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace brelo::host {
namespace {

namespace fs = std::filesystem;

bool writeAll(int fd, const std::string& text)
{
    // Loops over partial writes and retries after EINTR.
    for (std::size_t written = 0; written < text.size();) {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        written += static_cast<std::size_t>(n);
    }
    return true;
}

// Creates `file` afresh with only its owner's permissions, holding exactly `text`.
bool writePrivateFile(const fs::path& file, const std::string& text)
{
    ::unlink(file.c_str()); // a leftover of a crashed start; O_EXCL refuses to reuse it
    // O_EXCL with O_NOFOLLOW refuses anything still at the path, including a symbolic link.
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const bool written = writeAll(fd, text);
    // Closes even after a failed write; a failed close also counts as failure.
    return ::close(fd) == 0 && written;
}

} // namespace

std::optional<fs::path> discoveryFilePath()
{
    const char* home = std::getenv("USERPROFILE");
    if (!home)
        home = std::getenv("HOME");
    if (!home)
        return std::nullopt;
    return fs::path(home) / ".brelo" / "brelo-win-ipc.json";
}

bool writeDiscoveryFile(std::uint16_t port, const std::string& token)
{
    const auto path = discoveryFilePath();
    if (!path)
        return false;
    const fs::path folder = path->parent_path();
    std::error_code error;
    // Errors are ignored here; the mkdir below fails if the home folder is still missing.
    fs::create_directories(folder.parent_path(), error);
    // An existing folder passes without its mode being checked or changed.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return false;

    const nlohmann::json content = {{"pid", ::getpid()}, {"port", port}, {"token", token}};
    // The process id in the name keeps two editors from writing the same temporary file.
    const fs::path temporary = folder / (path->filename().string() + "." + std::to_string(::getpid()) + ".tmp");
    if (!writePrivateFile(temporary, content.dump()) || ::rename(temporary.c_str(), path->c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

void removeDiscoveryFile(const std::string& token)
{
    const auto path = discoveryFilePath();
    if (!path)
        return;
    std::ifstream in(*path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    const auto content = nlohmann::json::parse(text.str(), nullptr, false);
    // A missing or unparsable file yields a discarded value, which is not an object, so nothing is
    // removed.
    if (!content.is_object() || !content.contains("token") || content["token"] != token)
        return;
    std::error_code ignored; // already gone is as good as removed
    fs::remove(*path, ignored);
}

} // namespace brelo::host
