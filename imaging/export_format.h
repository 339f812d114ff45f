#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace brelo {

enum class ExportFormat { jpeg, webp, png, tiff };

// One row of the formats an export offers, in the order the export sheet shows them.
struct ExportFormatInfo {
    ExportFormat format;
    std::string_view id;        // "JPEG", "WEBP", "PNG", "TIFF"
    std::string_view shownAs;   // "JPEG", "WebP", "PNG", "TIFF"
    std::string_view extension; // without the dot
    int bits;                   // per channel
    bool usesQuality;           // JPEG and WebP take the quality; PNG is lossless
    const char* encoder;        // Qt's image writer format; null for the 16-bit TIFF writer
};

inline constexpr std::array<ExportFormatInfo, 4> EXPORT_FORMATS{{
    {ExportFormat::jpeg, "JPEG", "JPEG", "jpg", 8, true, "jpeg"},
    {ExportFormat::webp, "WEBP", "WebP", "webp", 8, true, "webp"},
    {ExportFormat::png, "PNG", "PNG", "png", 8, false, "png"},
    {ExportFormat::tiff, "TIFF", "TIFF", "tiff", 16, false, nullptr},
}};

const ExportFormatInfo& formatInfo(ExportFormat format);

// The format whose id matches `text` in any case ("jpeg", "TIFF"); none otherwise.
std::optional<ExportFormat> parseExportFormat(std::string_view text);

} // namespace brelo
