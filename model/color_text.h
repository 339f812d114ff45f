#pragma once

#include "records.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace brelo {

// Colours as the interface and the agent replies write them: "#RRGGBB" and
// "rgb(r, g, b)".

// 0xRRGGBB; bits above the lowest 24 are ignored.
RGBColor colorFromInt(std::uint32_t rgb);

// Upper-case "#RRGGBB" from floor(c · 255), each clamped to 0..255.
std::string colorToHex(const RGBColor& color);

// "rgb(r, g, b)" from round(c · 255), not clamped.
std::string colorToRGBText(const RGBColor& color);

// Reads the leading hexadecimal digits after removing the first "#"; text without
// any reads as black.
RGBColor colorFromHex(std::string_view text);

// The rgb text of a hue swatch (saturation and value as the colour wheels draw it).
std::string hueSwatchText(double hue, double saturation = 0.42, double value = 0.9);

// The rgb text of a grey of level v (0..1).
std::string grayText(double v);

} // namespace brelo
