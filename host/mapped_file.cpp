/*
 * Opens the file, checks it with fstat and maps its whole length privately and read-only. The
 * descriptor is closed right after mapping, which the mapping outlives, and the destructor unmaps
 * it.
 */
#include "mapped_file.h"

#include "model/error.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brelo::host {

namespace {

Error readError(const std::string& path, int code)
{
    return Error("Could not read \"" + path + "\": " + std::strerror(code));
}

} // namespace

MappedFile::MappedFile(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw readError(path, errno);
    struct stat info {};
    // Holds the first error: errno from fstat, EISDIR for a directory, or later errno from mmap.
    int failure = ::fstat(fd, &info) != 0 ? errno : S_ISDIR(info.st_mode) ? EISDIR : 0;
    // An empty file cannot be mapped; it stays an empty view for the decoder to refuse.
    if (failure == 0 && info.st_size > 0) {
        size_ = static_cast<std::size_t>(info.st_size);
        data_ = ::mmap(nullptr, size_, PROT_READ, MAP_PRIVATE, fd, 0);
        if (data_ == MAP_FAILED) {
            failure = errno;
            data_ = nullptr;
            size_ = 0;
        }
    }
    ::close(fd);
    // Thrown only after close, so the descriptor is released on every path.
    if (failure != 0) throw readError(path, failure);
}

MappedFile::~MappedFile()
{
    if (data_ != nullptr) ::munmap(data_, size_);
}

} // namespace brelo::host
