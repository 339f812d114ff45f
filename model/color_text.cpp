/*
 * Converts RGBColor channels (0..1) to and from the two text forms the interface writes: "#RRGGBB"
 * and "rgb(r, g, b)". Hex output floors and clamps each channel. The rgb forms round halves up
 * through to8bit and are never clamped. Hex input packs the digits into an integer and hands it to
 * colorFromInt.
 */
#include "color_text.h"

#include "color_math.h"

#include <cmath>
#include <cstdio>

namespace brelo {

namespace {

std::string rgbText(double r, double g, double b)
{
    // %.0f of an already rounded value prints it exactly, without integer overflow.
    char text[96];
    std::snprintf(text, sizeof text, "rgb(%.0f, %.0f, %.0f)", r, g, b);
    return text;
}

// Example: 0.5 gives 127.5, which rounds up to 128; values outside 0..1 pass through, so 1.2 gives
// 306.
double to8bit(double c) { return roundHalfUp(c * 255); }

// Returns -1 for any non-hex character, which ends colorFromHex's digit loop.
int hexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

} // namespace

RGBColor colorFromInt(std::uint32_t rgb)
{
    return {((rgb >> 16) & 255) / 255.0, ((rgb >> 8) & 255) / 255.0, (rgb & 255) / 255.0};
}

std::string colorToHex(const RGBColor& color)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text = "#";
    for (double c : {color.r, color.g, color.b}) {
        // Floor rather than rounding, so 0.5 gives 127, "7F", while colorToRGBText writes 128.
        const double level = std::floor(c * 255);
        // Written so that a NaN channel lands on 0.
        const int byte = level >= 255 ? 255 : level > 0 ? int(level) : 0;
        text += kDigits[byte >> 4];
        text += kDigits[byte & 15];
    }
    return text;
}

std::string colorToRGBText(const RGBColor& color)
{
    return rgbText(to8bit(color.r), to8bit(color.g), to8bit(color.b));
}

RGBColor colorFromHex(std::string_view text)
{
    std::string rest(text);
    // Only the first '#' is removed, wherever it stands; a second '#' stops the digit loop at
    // once.
    if (const auto hash = rest.find('#'); hash != std::string::npos) rest.erase(hash, 1);
    // Only the low 24 bits are used, and unsigned wrap-around keeps them exact.
    std::uint32_t value = 0;
    for (char c : rest) {
        const int digit = hexDigit(c);
        if (digit < 0) break;
        value = value * 16 + std::uint32_t(digit);
    }
    return colorFromInt(value);
}

std::string hueSwatchText(double hue, double saturation, double value)
{
    // fmod keeps the sign, so −30 stays −30 here and is lifted to 330.
    double h = std::fmod(hue, 360);
    if (h < 0) h += 360;
    return colorToRGBText(hsvToRgb(h, saturation, value));
}

std::string grayText(double v)
{
    const double t = to8bit(v);
    return rgbText(t, t, t);
}

} // namespace brelo
