/*
 * Translates an adjustment layer into the flat uniform block of the layer program. layerUniforms
 * sets the shader code, clamped opacity and blend, then finds the layer's kind in kPackings and
 * runs its packer. A packer writes parameters as floats into p at fixed offsets, colours into c as
 * RGB triples, curve or histogram tables into rows, channel bits into flags, and a LUT texture
 * into lut.
 */
#include "render/layer_uniforms.h"

#include <algorithm>
#include <span>

namespace brelo {
namespace {

constexpr std::size_t kMaxGradientStops = 12; // one colour slot each

float flag(bool on) { return on ? 1.0f : 0.0f; }

// Writes the values in order into p starting at slot first; e.g. first 5 with three values fills
// p[5], p[6] and p[7].
void put(LayerUniforms& u, std::size_t first, std::initializer_list<double> values)
{
    for (double v : values) u.p[first++] = float(v);
}

// The same for a span, so a container of doubles can be passed without listing its elements.
void put(LayerUniforms& u, std::size_t first, std::span<const double> values)
{
    for (double v : values) u.p[first++] = float(v);
}

// Colour index i occupies c[3i] to c[3i + 2], so index 2 fills c[6] to c[8].
void putColor(LayerUniforms& u, std::size_t index, const RGBColor& colour)
{
    u.c[index * 3 + 0] = float(colour.r);
    u.c[index * 3 + 1] = float(colour.g);
    u.c[index * 3 + 2] = float(colour.b);
}

void packCurves(const LayerParams& params, const LutStore&, LayerUniforms& u)
{
    const CurvesParams& p = params.curves;
    const std::vector<CurvePoint>* channels[] = {&p.rgb, &p.red, &p.green, &p.blue};
    // Bits 0 to 3 mark the master, red, green and blue curves that differ from identity, and only
    // those channels get a table row, at kMasterCurveRow plus the channel index; an all-identity
    // set adds no flags and no rows.
    for (int i = 0; i < 4; ++i) {
        if (isIdentityCurve(*channels[i])) continue;
        u.flags |= 1 << i;
        u.rows.push_back({kMasterCurveRow + i, buildCurveTable(*channels[i])});
    }
}

void packLevels(const LayerParams& params, const LutStore&, LayerUniforms& u)
{
    const LevelsParams& p = params.levels;
    const LevelsChannel* channels[] = {&p.master, &p.red, &p.green, &p.blue};
    for (std::size_t i = 0; i < 4; ++i) {
        const LevelsChannel& c = *channels[i];
        // Each channel takes five slots, so master fills p[0..4] and blue p[15..19]; values are
        // written even for identity channels, and only the flag bit marks which ones differ.
        put(u, 5 * i, {c.inBlack, c.inWhite, c.gamma, c.outBlack, c.outWhite});
        if (!isIdentityLevels(c)) u.flags |= 1 << i;
    }
}

void packHsl(const LayerParams& params, const LutStore&, LayerUniforms& u)
{
    // Hue, saturation and luminance start eight slots apart, at 0, 8 and 16.
    put(u, 0, params.hsl.hue);
    put(u, 8, params.hsl.saturation);
    put(u, 16, params.hsl.luminance);
}

void packColorBalance(const LayerParams& params, const LutStore&, LayerUniforms& u)
{
    const ColorBalanceParams& p = params.colorBalance;
    put(u, 0, p.shadows);
    put(u, 3, p.midtones);
    put(u, 6, p.highlights);
    u.p[9] = flag(p.preserveLuminosity);
}

void packSelectiveColor(const LayerParams& params, const LutStore&, LayerUniforms& u)
{
    const SelectiveColorParams& p = params.selectiveColor;
    for (std::size_t g = 0; g < p.groups.size(); ++g) put(u, 4 * g, p.groups[g]);
    u.p[36] = flag(p.relative);
}

void packChannelMixer(const LayerParams& params, const LutStore&, LayerUniforms& u)
{
    const ChannelMixerParams& p = params.channelMixer;
    put(u, 0, p.red);
    put(u, 4, p.green);
    put(u, 8, p.blue);
    put(u, 12, p.gray);
    u.p[16] = flag(p.monochrome);
}

void packBlackWhite(const LayerParams& params, const LutStore&, LayerUniforms& u)
{
    const BlackWhiteParams& p = params.blackWhite;
    put(u, 0, p.weights);
    put(u, 6, {flag(p.tint), p.tintHue, p.tintSaturation});
}

void packPhotoFilter(const LayerParams& params, const LutStore&, LayerUniforms& u)
{
    put(u, 0, {params.photoFilter.density, flag(params.photoFilter.preserveLuminosity)});
    putColor(u, 0, params.photoFilter.color);
}

// Stops by position (stable, so equal positions keep the user's order); the shader has
// room for the lowest twelve.
void packGradientMap(const LayerParams& params, const LutStore&, LayerUniforms& u)
{
    std::vector<GradientStop> stops = params.gradientMap.stops;
    std::stable_sort(stops.begin(), stops.end(),
                     [](const GradientStop& a, const GradientStop& b) { return a.position < b.position; });
    // With fifteen stops n is 12, so p[0] holds 12 and the three stops with the highest positions
    // are dropped.
    const std::size_t n = std::min(stops.size(), kMaxGradientStops);
    put(u, 0, {double(n), flag(params.gradientMap.reverse)});
    for (std::size_t i = 0; i < n; ++i) {
        // Positions start at p[2], after the count and the reverse flag, and colour slot i pairs
        // with position p[2 + i].
        u.p[2 + i] = float(stops[i].position);
        putColor(u, i, stops[i].color);
    }
}

void packColorGrading(const LayerParams& params, const LutStore&, LayerUniforms& u)
{
    const ColorGradingParams& p = params.colorGrading;
    const GradeWheel* wheels[] = {&p.shadows, &p.midtones, &p.highlights, &p.global};
    // The wheels take three slots each in the order shadows, midtones, highlights and global,
    // filling p[0..11]; blending and balance follow at p[12] and p[13].
    for (std::size_t i = 0; i < 4; ++i) put(u, 3 * i, {wheels[i]->hue, wheels[i]->saturation, wheels[i]->luminance});
    put(u, 12, {p.blending, p.balance});
}

void packLut(const LayerParams& params, const LutStore& luts, LayerUniforms& u)
{
    const LutParams& p = params.lut;
    // Without a path, a parsed file or a texture, the function returns before p[8] and lut are
    // set.
    if (!p.path) return;
    const auto lut = luts.parsed(*p.path);
    const GLuint tex = luts.texture(*p.path);
    if (!lut || !tex) return;
    // p[1] carries the cube's edge size as a float; domainMin is written from p[2] and domainMax
    // from p[5].
    put(u, 0, {p.intensity, double(lut->size)});
    put(u, 2, lut->domainMin);
    put(u, 5, lut->domainMax);
    u.p[8] = 1;
    u.lut = tex;
}

void packMatchColor(const LayerParams& params, const LutStore&, LayerUniforms& u)
{
    const MatchColorParams& p = params.matchColor;
    // Both statistics are required; if either is absent nothing is written, including the final 1
    // at p[16].
    if (!p.reference || !p.source) return;
    put(u, 0, p.reference->mean);
    put(u, 3, p.reference->std);
    put(u, 6, p.source->mean);
    put(u, 9, p.source->std);
    put(u, 12, {p.luminance, p.intensity, p.fade, flag(p.neutralize), 1});
}

void packReplaceColor(const LayerParams& params, const LutStore&, LayerUniforms& u)
{
    const ReplaceColorParams& p = params.replaceColor;
    put(u, 0, {p.fuzziness, p.hue, p.saturation, p.lightness});
    putColor(u, 0, p.target);
}

void packEqualize(const LayerParams& params, const LutStore&, LayerUniforms& u)
{
    const std::vector<double>& curve = params.equalize.curve;
    // Only a 256-entry curve is accepted; any other size packs nothing, leaving p[0] unset and
    // adding no equalize row.
    if (curve.size() != 256) return;
    TableRow row{kEqualizeRow, {}};
    std::transform(curve.begin(), curve.end(), row.texels.begin(), [](double v) { return float(v); });
    u.rows.push_back(row);
    u.p[0] = 1;
}

// How each per-pixel kind's record reaches the layer program; the kind's JSON key and
// shader code live in the kind table of the model. Kinds without an entry (the
// spatial ones) pack nothing.
struct KindPacking {
    LayerKind kind;
    void (*pack)(const LayerParams&, const LutStore&, LayerUniforms&);
};

// layerUniforms scans this table linearly, so a kind listed twice would be packed twice, and a
// kind missing here gets only its kind, opacity and blend.
constexpr KindPacking kPackings[] = {
    {LayerKind::curves, packCurves},
    {LayerKind::levels, packLevels},
    {LayerKind::brightnessContrast,
     [](const LayerParams& p, const LutStore&, LayerUniforms& u) {
         put(u, 0, {p.brightnessContrast.brightness, p.brightnessContrast.contrast});
     }},
    {LayerKind::exposure,
     [](const LayerParams& p, const LutStore&, LayerUniforms& u) {
         put(u, 0, {p.exposure.exposure, p.exposure.offset, p.exposure.gamma});
     }},
    {LayerKind::vibrance,
     [](const LayerParams& p, const LutStore&, LayerUniforms& u) {
         put(u, 0, {p.vibrance.vibrance, p.vibrance.saturation});
     }},
    {LayerKind::hueSaturation,
     [](const LayerParams& p, const LutStore&, LayerUniforms& u) {
         const HueSaturationParams& h = p.hueSaturation;
         put(u, 0, {h.hue, h.saturation, h.lightness, flag(h.colorize), h.colorizeHue, h.colorizeSaturation});
     }},
    {LayerKind::hsl, packHsl},
    {LayerKind::colorBalance, packColorBalance},
    {LayerKind::selectiveColor, packSelectiveColor},
    {LayerKind::channelMixer, packChannelMixer},
    {LayerKind::blackWhite, packBlackWhite},
    {LayerKind::photoFilter, packPhotoFilter},
    {LayerKind::gradientMap, packGradientMap},
    {LayerKind::colorGrading, packColorGrading},
    {LayerKind::posterize,
     [](const LayerParams& p, const LutStore&, LayerUniforms& u) { put(u, 0, {p.posterize.levels}); }},
    {LayerKind::threshold,
     [](const LayerParams& p, const LutStore&, LayerUniforms& u) { put(u, 0, {p.threshold.level}); }},
    {LayerKind::invert, [](const LayerParams&, const LutStore&, LayerUniforms&) {}},
    {LayerKind::lut, packLut},
    {LayerKind::desaturate, [](const LayerParams&, const LutStore&, LayerUniforms&) {}},
    {LayerKind::matchColor, packMatchColor},
    {LayerKind::replaceColor, packReplaceColor},
    {LayerKind::equalize, packEqualize},
};

} // namespace

bool layerIsActive(const AdjustmentLayer& layer)
{
    // A hidden layer, or one at zero or negative opacity, counts as inactive.
    return layer.visible && layer.opacity > 0;
}

LayerUniforms layerUniforms(const AdjustmentLayer& layer, const LutStore& luts)
{
    LayerUniforms uniforms;
    uniforms.kind = layerKindInfo(layer.kind).shaderCode;
    // Opacity arrives on a 0..100 scale and is scaled and clamped to 0..1, so 150 gives 1 and −10
    // gives 0.
    uniforms.opacity = float(std::clamp(layer.opacity / 100, 0.0, 1.0));
    // The blend code is the enum's underlying value.
    uniforms.blend = static_cast<int>(layer.blendMode);
    for (const KindPacking& packing : kPackings)
        if (packing.kind == layer.kind) packing.pack(layer.params, luts, uniforms);
    return uniforms;
}

} // namespace brelo
