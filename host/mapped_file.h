#pragma once

#include <cstddef>
#include <string>

namespace brelo::host {

// A whole file mapped read-only into memory, unmapped on destruction. The bytes are
// the file's: nothing is copied. Throws Error with the system's description.
class MappedFile {
public:
    explicit MappedFile(const std::string& path);
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    const void* data() const { return data_; }
    std::size_t size() const { return size_; }

private:
    void* data_ = nullptr;
    std::size_t size_ = 0;
};

} // namespace brelo::host
