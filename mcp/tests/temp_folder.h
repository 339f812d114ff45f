#pragma once

#include <filesystem>
#include <string>
#include <unistd.h>

namespace brelo::mcp::testing {

// A fresh folder under the system's temporary directory, removed with its contents.
class TempFolder {
public:
    TempFolder()
        : path_(std::filesystem::temp_directory_path()
              / ("brelo-mcp-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++)))
    {
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() { std::filesystem::remove_all(path_); }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    static inline int counter_ = 0;
    std::filesystem::path path_;
};

} // namespace brelo::mcp::testing
