/*
 * Classifies paths by their lower-cased extension and splits them into file name and base name,
 * taking both "/" and "\" as separators. A file is raw when its extension is in the host's raw
 * list, and supported when it is raw or in the standard list.
 */
#include "file_kinds.h"

#include "host/raw_extensions.h"

#include <algorithm>

namespace brelo {

std::string extensionOf(std::string_view path)
{
    // Searches the whole path, so "a.b/c" yields "b/c" rather than an empty extension.
    const auto dot = path.rfind('.');
    if (dot == std::string_view::npos) return {};
    std::string ext(path.substr(dot + 1));
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext;
}

bool isRawFile(std::string_view path)
{
    const std::string ext = extensionOf(path);
    return std::find(host::RAW_EXTENSIONS.begin(), host::RAW_EXTENSIONS.end(), ext) != host::RAW_EXTENSIONS.end();
}

bool isSupportedFile(std::string_view path)
{
    const std::string ext = extensionOf(path);
    return isRawFile(path) ||
           std::find(STANDARD_EXTENSIONS.begin(), STANDARD_EXTENSIONS.end(), ext) != STANDARD_EXTENSIONS.end();
}

std::string fileNameOf(std::string_view path)
{
    const auto slash = path.find_last_of("/\\");
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string fileBaseName(std::string_view path)
{
    const std::string name = fileNameOf(path);
    const auto dot = name.rfind('.');
    // A dot at position 0 keeps ".hidden" whole, while "photo.tar.gz" loses only ".gz".
    if (dot == std::string::npos || dot == 0) return name;
    return name.substr(0, dot);
}

FileRef fileRefOf(std::string path) { return {fileNameOf(path), std::move(path)}; }

} // namespace brelo
