#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace brelo {

// "{name}-Brelo.{extension}": the name an exported photo is proposed or written under.
std::string exportFileName(std::string_view name, std::string_view extension);

// The path of `fileName` in `folder`: joined with "\" when the folder path holds a
// backslash, else "/", after every trailing separator is removed.
std::string pathInFolder(std::string_view folder, std::string_view fileName);

// The paths of a batch export, one per photo name in order. A name already used in
// this batch gets "-2", "-3", … before the dot, the first free one; files already in
// the folder are not considered.
std::vector<std::string> batchExportPaths(std::string_view folder, const std::vector<std::string>& names,
                                          std::string_view extension);

} // namespace brelo
