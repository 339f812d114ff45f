/*
 * A scoped test folder: the constructor creates a directory with a unique name, and the destructor
 * deletes it recursively, so files a test writes through file() vanish when the object leaves
 * scope. Copying is deleted so that only one object removes the folder.
 */
#pragma once

#include <filesystem>
#include <string>
#include <unistd.h>

namespace brelo::host::testing {

// A fresh folder under the system's temporary directory, removed with its contents.
class TempDir {
public:
    // The process id keeps parallel test processes apart, and the per-process counter keeps
    // several folders within one process apart.
    TempDir() : path_(std::filesystem::temp_directory_path() / ("brelo-host-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++)))
    {
        std::filesystem::create_directories(path_);
    }
    ~TempDir() { std::filesystem::remove_all(path_); }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string file(const std::string& name) const { return (path_ / name).string(); }

private:
    // Shared by every TempDir in the process and incremented once per construction.
    static inline int counter_ = 0;
    std::filesystem::path path_;
};

} // namespace brelo::host::testing
