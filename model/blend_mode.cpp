/*
 * Converts between blend modes, their string ids and their localized names through one table laid
 * out in enum order, so an enumerator's value indexes its own entry.
 */
#include "blend_mode.h"

#include <algorithm>

namespace brelo {

// Entries must stay in enum order, because blendModeId and blendModeName index this table by the
// enumerator's value.
const std::array<BlendModeInfo, kBlendModeCount> BLEND_MODES{{
    {BlendMode::normal, "normal", {"正常", "Normal"}},
    {BlendMode::multiply, "multiply", {"正片叠底", "Multiply"}},
    {BlendMode::screen, "screen", {"滤色", "Screen"}},
    {BlendMode::overlay, "overlay", {"叠加", "Overlay"}},
    {BlendMode::softLight, "softLight", {"柔光", "Soft Light"}},
    {BlendMode::hardLight, "hardLight", {"强光", "Hard Light"}},
    {BlendMode::colorDodge, "colorDodge", {"颜色减淡", "Color Dodge"}},
    {BlendMode::colorBurn, "colorBurn", {"颜色加深", "Color Burn"}},
    {BlendMode::darken, "darken", {"变暗", "Darken"}},
    {BlendMode::lighten, "lighten", {"变亮", "Lighten"}},
    {BlendMode::color, "color", {"颜色", "Color"}},
    {BlendMode::luminosity, "luminosity", {"明度", "Luminosity"}},
}};

std::optional<BlendMode> blendModeFromId(std::string_view id)
{
    // Exact, case-sensitive match against the ids.
    const auto it = std::find_if(BLEND_MODES.begin(), BLEND_MODES.end(), [&](const auto& m) { return m.id == id; });
    if (it == BLEND_MODES.end()) return std::nullopt;
    return it->mode;
}

std::string_view blendModeId(BlendMode mode) { return BLEND_MODES[static_cast<std::size_t>(mode)].id; }

std::string blendModeName(BlendMode mode)
{
    return std::string(localized(BLEND_MODES[static_cast<std::size_t>(mode)].name));
}

int blendModeIndex(std::optional<std::string_view> id)
{
    if (!id) return 0;
    // E.g. "screen" gives 2, while "Screen" or any unknown id falls back to normal, 0.
    return static_cast<int>(blendModeFromId(*id).value_or(BlendMode::normal));
}

} // namespace brelo
