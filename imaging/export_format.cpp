/*
 * Looks up rows of the EXPORT_FORMATS table either by enum value or by id, ignoring case.
 */
#include "export_format.h"

#include <algorithm>
#include <cctype>

namespace brelo {

const ExportFormatInfo& formatInfo(ExportFormat format)
{
    // The table has a row for each of the four enumerators, so find_if does not reach the end for
    // any of them.
    return *std::find_if(EXPORT_FORMATS.begin(), EXPORT_FORMATS.end(),
                         [&](const ExportFormatInfo& info) { return info.format == format; });
}

std::optional<ExportFormat> parseExportFormat(std::string_view text)
{
    const auto sameLetters = [&](std::string_view id) {
        // std::equal over both ranges also requires equal lengths. Only text is upper-cased, so an
        // id must be upper case to match, as every id in the table is; "jpg" matches nothing
        // because no id is "JPG".
        return std::equal(text.begin(), text.end(), id.begin(), id.end(), [](char a, char b) {
            return std::toupper(static_cast<unsigned char>(a)) == static_cast<unsigned char>(b);
        });
    };
    for (const auto& info : EXPORT_FORMATS)
        if (sameLetters(info.id)) return info.format;
    return std::nullopt;
}

} // namespace brelo
