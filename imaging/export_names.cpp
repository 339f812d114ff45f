/*
 * Builds export file names of the form "{name}-Brelo.{ext}" and joins them to a folder.
 * batchExportPaths gives each name a distinct file name within the batch, counting up from -2
 * while a name is already used in the same batch. It then joins the name to the folder with
 * pathInFolder. Files already on disk are not consulted.
 */
#include "export_names.h"

#include <set>

namespace brelo {

namespace {

// The first of a name is "{name}-Brelo.{ext}", the n-th "{name}-Brelo-{n}.{ext}".
std::string numberedFileName(std::string_view name, int number, std::string_view extension)
{
    // Number 1 gets no suffix, so exportFileName and the first file of a batch share a name.
    const std::string suffix = number > 1 ? "-" + std::to_string(number) : "";
    return std::string(name) + "-Brelo" + suffix + "." + std::string(extension);
}

} // namespace

std::string exportFileName(std::string_view name, std::string_view extension)
{
    return numberedFileName(name, 1, extension);
}

std::string pathInFolder(std::string_view folder, std::string_view fileName)
{
    // A backslash anywhere in the folder selects backslash, otherwise slash; "C:\Out\" and "a.jpg"
    // give "C:\Out\a.jpg".
    const char separator = folder.find('\\') != std::string_view::npos ? '\\' : '/';
    while (!folder.empty() && (folder.back() == '/' || folder.back() == '\\')) folder.remove_suffix(1);
    return std::string(folder) + separator + std::string(fileName);
}

std::vector<std::string> batchExportPaths(std::string_view folder, const std::vector<std::string>& names,
                                          std::string_view extension)
{
    std::set<std::string> used;
    std::vector<std::string> paths;
    for (const auto& name : names) {
        std::string fileName = exportFileName(name, extension);
        // Names "a", "a" and "a" become a-Brelo, a-Brelo-2 and a-Brelo-3; a name that collides
        // with another's numbered form counts on further.
        for (int n = 2; used.count(fileName); ++n) fileName = numberedFileName(name, n, extension);
        used.insert(fileName);
        paths.push_back(pathInFolder(folder, fileName));
    }
    return paths;
}

} // namespace brelo
