/*
 * Reads whole files and writes them atomically through POSIX calls, and throws Error with the path
 * and the system's message on failure. writeFileAtomically creates a hidden temporary file beside
 * the target, lets a callback fill it by path, flushes it to disk and renames it over the target.
 * writeFile is that with a callback that writes a byte array.
 */
#include "file_io.h"

#include "model/error.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace brelo::host {

namespace {

Error systemError(const char* verb, const std::string& path, int code)
{
    return Error(std::string("Could not ") + verb + " \"" + path + "\": " + std::strerror(code));
}

// Closes the descriptor when it goes out of scope, so every throw path releases it; it cannot be
// copied.
class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd()
    {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

} // namespace

QByteArray readFile(const std::string& path)
{
    const Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) throw systemError("read", path, errno);
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) throw systemError("read", path, errno);
    // A directory opens read-only without error, so it is refused explicitly with EISDIR.
    if (S_ISDIR(info.st_mode)) throw systemError("read", path, EISDIR);
    QByteArray bytes;
    // The size from fstat only reserves space; the loop reads until end of file, whatever the
    // size.
    bytes.reserve(static_cast<qsizetype>(info.st_size));
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throw systemError("read", path, errno);
        if (n == 0) break;
        bytes.append(buffer, n);
    }
    return bytes;
}

void writeFileAtomically(const std::string& path, const std::function<void(const std::string& tempPath)>& fill)
{
    const std::filesystem::path target(path);
    const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
    // Sits in the target's folder, so the rename stays within one file system; mkstemp replaces
    // the Xs.
    std::string temp = (folder / ("." + target.filename().string() + ".brelo-XXXXXX")).string();
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) throw systemError("write", path, errno);
    // A replaced file keeps its permissions; a new one gets the usual rw-r--r--.
    struct stat existing {};
    ::fchmod(fd, ::stat(path.c_str(), &existing) == 0 ? existing.st_mode & 07777 : 0644);
    ::close(fd);
    try {
        fill(temp);
        const Fd check(::open(temp.c_str(), O_RDONLY | O_CLOEXEC));
        // The mkstemp descriptor is already closed, so the file is reopened to fsync it before the
        // rename.
        if (check.get() < 0 || ::fsync(check.get()) != 0) throw systemError("write", path, errno);
        if (::rename(temp.c_str(), path.c_str()) != 0) throw systemError("write", path, errno);
    } catch (...) {
        ::unlink(temp.c_str());
        throw;
    }
}

void writeFile(const std::string& path, const QByteArray& bytes)
{
    writeFileAtomically(path, [&](const std::string& temp) {
        // O_TRUNC without O_CREAT: the file must already exist, and writeFileAtomically has
        // created it.
        const Fd fd(::open(temp.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC));
        if (fd.get() < 0) throw systemError("write", path, errno);
        const char* data = bytes.constData();
        qsizetype left = bytes.size();
        while (left > 0) {
            const ssize_t n = ::write(fd.get(), data, static_cast<std::size_t>(left));
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) throw systemError("write", path, errno);
            data += n;
            left -= n;
        }
    });
}

} // namespace brelo::host
