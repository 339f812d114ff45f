#pragma once

#include <array>
#include <string>
#include <string_view>

namespace brelo {

// A file to open or read: its name (last path component) and its path as given.
struct FileRef {
    std::string name;
    std::string path;
};

// Photo files the built-in decoders and the host's general decoder take.
inline constexpr std::array<std::string_view, 11> STANDARD_EXTENSIONS{
    "jpg", "jpeg", "png", "webp", "avif", "bmp", "gif", "tif", "tiff", "jfif", "ico"};

// The text after the last "." of the whole name or path, lower case ("" without one).
std::string extensionOf(std::string_view path);
bool isRawFile(std::string_view path);
bool isSupportedFile(std::string_view path);

// The last component after the last "/" or "\".
std::string fileNameOf(std::string_view path);
// fileNameOf without its extension; a leading dot alone does not start one.
std::string fileBaseName(std::string_view path);

FileRef fileRefOf(std::string path);

} // namespace brelo
