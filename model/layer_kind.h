#pragma once

#include "language.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brelo {

// The 24 adjustment layer kinds, in the order the add-layer panel lists them.
enum class LayerKind {
    brightnessContrast,
    levels,
    curves,
    exposure,
    vibrance,
    hueSaturation,
    colorBalance,
    blackWhite,
    photoFilter,
    channelMixer,
    lut,
    invert,
    posterize,
    threshold,
    gradientMap,
    selectiveColor,
    shadowsHighlights,
    hdrToning,
    desaturate,
    matchColor,
    replaceColor,
    equalize,
    hsl,
    colorGrading,
};

struct LayerKindInfo {
    LayerKind kind;
    std::string_view id; // the JSON identifier
    TextPair name;
    std::string_view badge; // the same in both languages
    int shaderCode;         // u_kind of the layer program; 0 for the two spatial kinds
};

inline constexpr int kLayerKindCount = 24;
extern const std::array<LayerKindInfo, kLayerKindCount> LAYER_KINDS;

const LayerKindInfo& layerKindInfo(LayerKind kind);
std::optional<LayerKind> layerKindFromId(std::string_view id);
std::string_view layerKindId(LayerKind kind);

std::string layerKindName(LayerKind kind); // in the current language
std::string_view layerKindBadge(LayerKind kind);
// Spatial kinds are rendered by neighbourhood passes, not the per-pixel layer program.
bool isSpatialKind(LayerKind kind);

// Band and group names of the list-valued records, in the current language.
std::vector<std::string> hslBandNames();
std::vector<std::string> selectiveColorGroupNames();
std::vector<std::string> blackWhiteWeightNames();
std::vector<std::string> selectiveColorInkNames(); // cyan, magenta, yellow, black
std::vector<std::string> colorBalanceAxisNames();  // cyan-red, magenta-green, yellow-blue

// Centre hues (degrees) of the eight hsl bands.
inline constexpr std::array<double, 8> HSL_BAND_CENTERS{0, 30, 60, 120, 180, 240, 280, 320};

} // namespace brelo
