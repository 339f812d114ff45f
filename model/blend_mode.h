#pragma once

#include "language.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace brelo {

// The enumerator's value is the blend code the shaders use.
enum class BlendMode {
    normal,
    multiply,
    screen,
    overlay,
    softLight,
    hardLight,
    colorDodge,
    colorBurn,
    darken,
    lighten,
    color,
    luminosity,
};

struct BlendModeInfo {
    BlendMode mode;
    std::string_view id;
    TextPair name;
};

inline constexpr int kBlendModeCount = 12;
extern const std::array<BlendModeInfo, kBlendModeCount> BLEND_MODES;

std::optional<BlendMode> blendModeFromId(std::string_view id);
std::string_view blendModeId(BlendMode mode);
std::string blendModeName(BlendMode mode); // in the current language
// The shader code of an identifier; 0 (normal) when absent or unknown.
int blendModeIndex(std::optional<std::string_view> id);

} // namespace brelo
