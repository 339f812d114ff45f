/*
 * Holds the static table of every layer kind and the lookups over it. Lookups by kind index the
 * table with the enum value, so rows must stay in LayerKind's declaration order; lookup by JSON id
 * scans it linearly. Display names and the band, group, ink and axis name lists pass fixed text
 * pairs through localized at the moment of the call, so each result follows whatever language is
 * current then and does not change afterwards.
 */
#include "layer_kind.h"

#include <algorithm>

namespace brelo {

// Row i must describe the kind whose enum value is i, because layerKindInfo casts the kind
// straight to an index. The last column, the shader code, does not follow row order and is 0 only
// for shadowsHighlights and hdrToning.
const std::array<LayerKindInfo, kLayerKindCount> LAYER_KINDS{{
    {LayerKind::brightnessContrast, "brightnessContrast", {"亮度/对比度", "Brightness/Contrast"}, "BRIGHTNESS", 3},
    {LayerKind::levels, "levels", {"色阶", "Levels"}, "LEVELS", 2},
    {LayerKind::curves, "curves", {"曲线", "Curves"}, "CURVES", 1},
    {LayerKind::exposure, "exposure", {"曝光度", "Exposure"}, "EXPOSURE", 4},
    {LayerKind::vibrance, "vibrance", {"自然饱和度", "Vibrance"}, "VIBRANCE", 5},
    {LayerKind::hueSaturation, "hueSaturation", {"色相/饱和度", "Hue/Saturation"}, "HUE · SAT", 6},
    {LayerKind::colorBalance, "colorBalance", {"色彩平衡", "Color Balance"}, "BALANCE", 8},
    {LayerKind::blackWhite, "blackWhite", {"黑白", "Black & White"}, "MONO", 11},
    {LayerKind::photoFilter, "photoFilter", {"照片滤镜", "Photo Filter"}, "FILTER", 12},
    {LayerKind::channelMixer, "channelMixer", {"通道混合器", "Channel Mixer"}, "MIXER", 10},
    {LayerKind::lut, "lut", {"颜色查找", "Color Lookup"}, "LOOKUP", 18},
    {LayerKind::invert, "invert", {"反相", "Invert"}, "INVERT", 17},
    {LayerKind::posterize, "posterize", {"色调分离", "Posterize"}, "POSTERIZE", 15},
    {LayerKind::threshold, "threshold", {"阈值", "Threshold"}, "THRESHOLD", 16},
    {LayerKind::gradientMap, "gradientMap", {"渐变映射", "Gradient Map"}, "GRADIENT", 13},
    {LayerKind::selectiveColor, "selectiveColor", {"可选颜色", "Selective Color"}, "SELECTIVE", 9},
    {LayerKind::shadowsHighlights, "shadowsHighlights", {"阴影/高光", "Shadows/Highlights"}, "SHADOW · HIGHLIGHT", 0},
    {LayerKind::hdrToning, "hdrToning", {"HDR 色调", "HDR Toning"}, "HDR", 0},
    {LayerKind::desaturate, "desaturate", {"去色", "Desaturate"}, "DESATURATE", 19},
    {LayerKind::matchColor, "matchColor", {"匹配颜色", "Match Color"}, "MATCH", 20},
    {LayerKind::replaceColor, "replaceColor", {"替换颜色", "Replace Color"}, "REPLACE", 21},
    {LayerKind::equalize, "equalize", {"色调均化", "Equalize"}, "EQUALIZE", 22},
    {LayerKind::hsl, "hsl", {"HSL 混色器", "HSL Mixer"}, "HSL", 7},
    {LayerKind::colorGrading, "colorGrading", {"颜色分级", "Color Grading"}, "GRADING", 14},
}};

// Expects one of the 24 declared kinds; the enum value is the array index with no check.
const LayerKindInfo& layerKindInfo(LayerKind kind) { return LAYER_KINDS[static_cast<std::size_t>(kind)]; }

std::optional<LayerKind> layerKindFromId(std::string_view id)
{
    // Exact, case-sensitive comparison over all rows; an unknown or empty id gives nullopt. For
    // example, "hsl" matches row 22 and yields LayerKind::hsl.
    const auto it = std::find_if(LAYER_KINDS.begin(), LAYER_KINDS.end(), [&](const auto& k) { return k.id == id; });
    if (it == LAYER_KINDS.end()) return std::nullopt;
    return it->kind;
}

std::string_view layerKindId(LayerKind kind) { return layerKindInfo(kind).id; }

// Copies the view into an owned string in the language current at this call.
std::string layerKindName(LayerKind kind) { return std::string(localized(layerKindInfo(kind).name)); }

std::string_view layerKindBadge(LayerKind kind) { return layerKindInfo(kind).badge; }

// These are the two kinds whose table shader code is 0.
bool isSpatialKind(LayerKind kind) { return kind == LayerKind::shadowsHighlights || kind == LayerKind::hdrToning; }

namespace {

// Translates the first count entries in order; count defaults to the whole array and must not
// exceed N, as blackWhiteWeightNames passes 6 of 9.
template <std::size_t N>
std::vector<std::string> localizedAll(const std::array<TextPair, N>& texts, std::size_t count = N)
{
    std::vector<std::string> out;
    for (std::size_t i = 0; i < count; ++i) out.emplace_back(localized(texts[i]));
    return out;
}

// Order matches the eight hsl bands and HSL_BAND_CENTERS: index 3, for example, is Green at 120
// degrees.
constexpr std::array<TextPair, 8> kHslBands{{{"红色", "Red"},
                                             {"橙色", "Orange"},
                                             {"黄色", "Yellow"},
                                             {"绿色", "Green"},
                                             {"浅绿", "Aqua"},
                                             {"蓝色", "Blue"},
                                             {"紫色", "Purple"},
                                             {"洋红", "Magenta"}}};

// Index order of SelectiveColorParams' nine groups; the first six, reds to magentas, also name the
// black-and-white weights.
constexpr std::array<TextPair, 9> kColorGroups{{{"红色", "Reds"},
                                               {"黄色", "Yellows"},
                                               {"绿色", "Greens"},
                                               {"青色", "Cyans"},
                                               {"蓝色", "Blues"},
                                               {"洋红", "Magentas"},
                                               {"白色", "Whites"},
                                               {"中性色", "Neutrals"},
                                               {"黑色", "Blacks"}}};

// Order of the four amounts inside each selective-colour group.
constexpr std::array<TextPair, 4> kInks{{{"青色", "Cyan"}, {"洋红", "Magenta"}, {"黄色", "Yellow"}, {"黑色", "Black"}}};

// Order of the three elements of each colour balance triple; positive values lean toward the
// second colour.
constexpr std::array<TextPair, 3> kBalanceAxes{
    {{"青色 ↔ 红色", "Cyan ↔ Red"}, {"洋红 ↔ 绿色", "Magenta ↔ Green"}, {"黄色 ↔ 蓝色", "Yellow ↔ Blue"}}};

} // namespace

std::vector<std::string> hslBandNames() { return localizedAll(kHslBands); }

std::vector<std::string> selectiveColorGroupNames() { return localizedAll(kColorGroups); }

// The black-and-white weights are named like the first six selective-colour groups.
std::vector<std::string> blackWhiteWeightNames() { return localizedAll(kColorGroups, 6); }

std::vector<std::string> selectiveColorInkNames() { return localizedAll(kInks); }

std::vector<std::string> colorBalanceAxisNames() { return localizedAll(kBalanceAxes); }

} // namespace brelo
