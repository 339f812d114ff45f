/*
 * Validates and trims UTF-8 by decoding one sequence at a time with decodeAt, which reports length
 * 0 for any malformed sequence. isValidUtf8 walks the text sequence by sequence. trimWhiteSpace
 * drops white-space code points from the front, then from the back, finding each trailing
 * sequence's start by skipping continuation bytes.
 */
#include "utf8.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace brelo::mcp {
namespace {

struct Decoded {
    char32_t codePoint;
    std::size_t length; // 0: malformed
};

Decoded decodeAt(std::string_view text, std::size_t at)
{
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
    const std::uint8_t lead = byte(at);
    if (lead < 0x80)
        return {lead, 1};
    // Lead byte → sequence length, payload bits, and the smallest code point of that length.
    std::size_t length;
    char32_t codePoint;
    char32_t minimum;
    if ((lead & 0xE0) == 0xC0) {
        length = 2, codePoint = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, codePoint = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, codePoint = lead & 0x07, minimum = 0x10000;
    } else {
        // Stray continuation bytes (0x80 to 0xBF) and 0xF8 to 0xFF fit no lead pattern.
        return {0, 0};
    }
    if (at + length > text.size())
        return {0, 0};
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80)
            return {0, 0};
        // Each continuation byte adds six payload bits; e.g. C3 A9: 3 from the lead, then (3 << 6)
        // | 0x29 = 0xE9.
        codePoint = (codePoint << 6) | (byte(at + i) & 0x3F);
    }
    // A code point below the minimum for its length is overlong, e.g. C0 80 decodes to 0, which is
    // under 0x80.
    if (codePoint < minimum || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
        return {0, 0};
    return {codePoint, length};
}

// The code points with the Unicode White_Space property.
bool isWhiteSpace(char32_t c)
{
    static constexpr std::array<char32_t, 8> scattered = {0x85, 0xA0, 0x1680, 0x2028, 0x2029, 0x202F, 0x205F, 0x3000};
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || (c >= 0x2000 && c <= 0x200A)
        || std::find(scattered.begin(), scattered.end(), c) != scattered.end();
}

} // namespace

bool isValidUtf8(std::string_view text)
{
    for (std::size_t at = 0; at < text.size();) {
        const Decoded d = decodeAt(text, at);
        if (d.length == 0)
            return false;
        at += d.length;
    }
    return true;
}

std::string_view trimWhiteSpace(std::string_view text)
{
    std::size_t begin = 0;
    while (begin < text.size()) {
        const Decoded d = decodeAt(text, begin);
        // A malformed sequence stops the trim instead of being skipped.
        if (d.length == 0 || !isWhiteSpace(d.codePoint))
            break;
        begin += d.length;
    }
    // Walk back to the start of each trailing code point: continuation bytes are 10xxxxxx.
    std::size_t end = text.size();
    while (end > begin) {
        std::size_t start = end - 1;
        // The scan stops at begin, so it never reaches back into the prefix already trimmed.
        while (start > begin && (static_cast<std::uint8_t>(text[start]) & 0xC0) == 0x80)
            --start;
        const Decoded d = decodeAt(text, start);
        if (d.length == 0 || !isWhiteSpace(d.codePoint))
            break;
        end = start;
    }
    return text.substr(begin, end - begin);
}

} // namespace brelo::mcp
