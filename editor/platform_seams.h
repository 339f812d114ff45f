#pragma once

#include "imaging/file_kinds.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace brelo {

// "The next display frame": the window drives it; without a window a timer does.
class FrameClock {
public:
    virtual ~FrameClock() = default;
    virtual void requestFrame(std::function<void()> onFrame) = 0;
};

// The native file dialogs. Each answers once, later, on the interface thread; a
// cancelled dialog answers with nothing.
class Dialogs {
public:
    virtual ~Dialogs() = default;
    virtual void chooseOpenFiles(const std::string& title, std::function<void(std::vector<FileRef>)> done) = 0;
    virtual void chooseFile(const std::vector<std::string>& extensions, const std::string& title,
                            std::function<void(std::optional<FileRef>)> done) = 0;
    virtual void chooseSavePath(const std::string& defaultName, const std::string& extension, const std::string& title,
                                std::function<void(std::optional<std::string>)> done) = 0;
    virtual void chooseFolder(const std::string& title, std::function<void(std::optional<std::string>)> done) = 0;
};

} // namespace brelo
