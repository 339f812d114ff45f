/*
 * Computes in double precision what each colour adjustment layer does to one pixel of encoded
 * values in 0..1. kindPixel chooses one formula per layer kind, blendPixel combines that result
 * with the pixel it came from by blend mode, and layerPixel chains the two and then mixes by
 * opacity. Helpers such as map, lumaOf and hslOf wrap the colour_math functions for the
 * three-value Rgb. Nothing is cached between calls: curve tables, sorted gradient stops and
 * weights are rebuilt for every pixel. The SpatialBlend test builds its expected values from
 * blendPixel.
 */
#include "layer_reference.h"

#include "model/color_math.h"
#include "model/tone_curve.h"

#include <algorithm>
#include <cmath>

namespace brelo::test {
namespace {

// The auto parameter makes this a function template, so each lambda is called directly on the
// three channels in order.
Rgb map(const Rgb& c, auto f) { return {f(c[0]), f(c[1]), f(c[2])}; }
Rgb clamp01(const Rgb& c) { return map(c, [](double v) { return clamp(v); }); }
Rgb rgb(const RGBColor& c) { return {c.r, c.g, c.b}; }
double lumaOf(const Rgb& c) { return luma(c[0], c[1], c[2]); }
Hsl hslOf(const Rgb& c) { return rgbToHsl(c[0], c[1], c[2]); }
Rgb fromHsl(double h, double s, double l) { return rgb(hslToRgb(h, s, l)); }
double maxOf(const Rgb& c) { return std::max({c[0], c[1], c[2]}); }
double minOf(const Rgb& c) { return std::min({c[0], c[1], c[2]}); }

// Positive l moves each channel toward 1 by that fraction, negative l scales it toward 0: with v =
// 0.4, l = 0.5 gives 0.7 and l = -0.5 gives 0.2.
Rgb lightnessRule(const Rgb& c, double l)
{
    if (l > 0) return map(c, [l](double v) { return v + (1 - v) * l; });
    if (l < 0) return map(c, [l](double v) { return v * (1 + l); });
    return c;
}

// The master curve runs first on all three channels, then each channel's own curve on the result;
// identity curves are skipped.
Rgb curves(Rgb c, const CurvesParams& p)
{
    if (!isIdentityCurve(p.rgb)) {
        const CurveTable master = buildCurveTable(p.rgb);
        c = map(c, [&](double v) { return sampleCurveTable(master, v); });
    }
    const std::vector<CurvePoint>* channels[3] = {&p.red, &p.green, &p.blue};
    for (int k = 0; k < 3; ++k)
        if (!isIdentityCurve(*channels[k])) c[k] = sampleCurveTable(buildCurveTable(*channels[k]), c[k]);
    return c;
}

// A default-constructed channel passes v through untouched. inWhite is kept at least 0.004 above
// inBlack so the division never reaches zero, and gamma is floored at 0.01. With inputs 0..255,
// gamma 2 and outputs 0..255, v = 0.25 becomes 0.5.
double levelsChannel(double v, const LevelsChannel& ch)
{
    if (ch == LevelsChannel{}) return v;
    const double inBlack = ch.inBlack / 255;
    const double inWhite = std::max(ch.inWhite / 255, inBlack + 0.004);
    const double x = std::pow(clamp((v - inBlack) / (inWhite - inBlack)), 1 / std::max(ch.gamma, 0.01));
    return ch.outBlack / 255 + x * (ch.outWhite - ch.outBlack) / 255;
}

// The per-channel levels run before the master levels.
Rgb levels(Rgb c, const LevelsParams& p)
{
    c = {levelsChannel(c[0], p.red), levelsChannel(c[1], p.green), levelsChannel(c[2], p.blue)};
    return map(c, [&](double v) { return levelsChannel(v, p.master); });
}

// Brightness is a power curve with exponent 2^(-brightness/150·0.9): brightness 150 gives about
// 0.536, lifting 0.25 to about 0.476. Contrast follows on the brightened values.
Rgb brightnessContrast(Rgb c, const BrightnessContrastParams& p)
{
    if (p.brightness != 0)
        c = map(c, [&](double v) { return std::pow(clamp(v), std::pow(2.0, -p.brightness / 150 * 0.9)); });
    if (p.contrast != 0) c = map(c, [&](double v) { return contrastCurve(v, p.contrast / 100); });
    return c;
}

// Exposure scales linear light by 2^exposure, adds the offset and floors at zero before the gamma
// power, so exposure 1 doubles the linear value.
Rgb exposure(const Rgb& c, const ExposureParams& p)
{
    return map(c, [&](double v) {
        const double lin = std::max(0.0, toLinear(v) * std::pow(2.0, p.exposure) + p.offset);
        return clamp(toGamma(std::pow(lin, 1 / std::max(p.gamma, 0.01))));
    });
}

// Colorize ignores the hue and saturation sliders and uses the pixel's luma as HSL lightness.
// Positive saturation stretches around luma more strongly than negative: s = 0.5 gives a factor
// 1.7, s = -1 gives 0, a grey.
Rgb hueSaturation(Rgb c, const HueSaturationParams& p)
{
    const double lightness = p.lightness / 100;
    if (p.colorize) return lightnessRule(fromHsl(p.colorizeHue, p.colorizeSaturation / 100, lumaOf(c)), lightness);
    if (p.hue != 0) {
        const Hsl h = hslOf(c);
        c = fromHsl(h.h + p.hue, h.s, h.l);
    }
    if (p.saturation != 0) {
        const double s = p.saturation / 100;
        const double f = s > 0 ? 1 + 1.4 * s : 1 + s;
        const double l = lumaOf(c);
        c = map(c, [&](double v) { return l + (v - l) * f; });
    }
    return lightnessRule(clamp01(c), lightness);
}

// Colours below 0.0001 HSL saturation are returned as they are. Each of the eight bands weighs 1
// at its centre and falls linearly to 0 at the neighbouring centre on the hue's side, so uneven
// band spacing gives uneven slopes. Hue moves up to 30 per band at 100; the lightness shift is
// scaled by 0.35 times saturation, so nearly grey colours barely move.
Rgb hsl(const Rgb& c, const HslParams& p)
{
    const Hsl h = hslOf(c);
    if (h.s < 0.0001) return c;
    double dh = 0, ds = 0, dl = 0;
    for (int i = 0; i < 8; ++i) {
        const double centre = HSL_BAND_CENTERS[std::size_t(i)];
        const double next = HSL_BAND_CENTERS[std::size_t((i + 1) % 8)];
        const double previous = HSL_BAND_CENTERS[std::size_t((i + 7) % 8)];
        const double d = angleDiff(h.h, centre);
        const double span = d >= 0 ? std::abs(angleDiff(next, centre)) : std::abs(angleDiff(centre, previous));
        const double w = 1 - std::abs(d) / span;
        if (w <= 0) continue;
        dh += w * p.hue[std::size_t(i)] / 100 * 30;
        ds += w * p.saturation[std::size_t(i)] / 100;
        dl += w * p.luminance[std::size_t(i)] / 100;
    }
    return fromHsl(h.h + dh, clamp(h.s * (1 + ds)), clamp(h.l + dl * 0.35 * h.s));
}

// Weights come from HSL lightness: the shadow weight is 0.7 up to about l = 0.208 and reaches 0 at
// about 0.458, the highlight weight mirrors it from 0.542, and the midtone weight is the product
// of two such ramps. Slider values are percentages added to the channels. preserveLuminosity puts
// the input's HSL lightness back.
Rgb colorBalance(const Rgb& c, const ColorBalanceParams& p)
{
    const double l = hslOf(c).l;
    const double a = 0.25, b = 0.333;
    const double sw = clamp((l - b) / -a + 0.5) * 0.7;
    const double mw = clamp((l - b) / a + 0.5) * clamp((l + b - 1) / -a + 0.5) * 0.7;
    const double hw = clamp((l + b - 1) / a + 0.5) * 0.7;
    Rgb o;
    for (std::size_t k = 0; k < 3; ++k)
        o[k] = clamp(c[k] + (p.shadows[k] * sw + p.midtones[k] * mw + p.highlights[k] * hw) / 100);
    if (!p.preserveLuminosity) return o;
    const Hsl oh = hslOf(o);
    return fromHsl(oh.h, oh.s, l);
}

// Weights 0 to 5 depend on which channel is largest or smallest and how far apart max, mid and min
// lie; with tied channels several can be non-zero. Weights 6 to 8 grow with min above 0.5,
// closeness of both extremes to 0.5, and max below 0.5. Each group subtracts its own ink for the
// channel plus its fourth ink, scaled in relative mode by the room left, 1 − c[k].
Rgb selectiveColor(const Rgb& c, const SelectiveColorParams& p)
{
    const double maxV = maxOf(c), minV = minOf(c), midV = c[0] + c[1] + c[2] - maxV - minV;
    const double w[9] = {
        maxV == c[0] ? maxV - midV : 0, minV == c[2] ? midV - minV : 0, maxV == c[1] ? maxV - midV : 0,
        minV == c[0] ? midV - minV : 0, maxV == c[2] ? maxV - midV : 0, minV == c[1] ? midV - minV : 0,
        std::max(0.0, (minV - 0.5) * 2), std::max(0.0, 1 - (std::abs(maxV - 0.5) + std::abs(minV - 0.5))),
        std::max(0.0, (0.5 - maxV) * 2),
    };
    Rgb o = c;
    for (std::size_t g = 0; g < 9; ++g) {
        const auto& inks = p.groups[g];
        if (w[g] <= 0 || std::all_of(inks.begin(), inks.end(), [](double v) { return v == 0; })) continue;
        for (std::size_t k = 0; k < 3; ++k) {
            const double room = p.relative ? 1 - c[k] : 1;
            o[k] -= (inks[k] / 100 + inks[3] / 100) * room * w[g];
        }
    }
    return clamp01(o);
}

// Each row is a percentage combination of the input plus a constant in its fourth entry;
// monochrome uses the gray row for all three channels.
Rgb channelMixer(const Rgb& c, const ChannelMixerParams& p)
{
    const auto row = [&](const std::array<double, 4>& m) {
        return (m[0] * c[0] + m[1] * c[1] + m[2] * c[2]) / 100 + m[3] / 100;
    };
    if (p.monochrome) {
        const double v = clamp(row(p.gray));
        return {v, v, v};
    }
    return clamp01({row(p.red), row(p.green), row(p.blue)});
}

// The grey is min + (mid − min)·secondary% + (max − mid)·primary%, with primary picked by the
// largest channel and secondary by the smallest; ties go to red, then green. For (0.8, 0.5, 0.2)
// with w[0] = 40 and w[1] = 60 the grey is 0.2 + 0.18 + 0.12 = 0.5.
Rgb blackWhite(const Rgb& c, const BlackWhiteParams& p)
{
    const double maxV = maxOf(c), minV = minOf(c), midV = c[0] + c[1] + c[2] - maxV - minV;
    const auto& w = p.weights;
    double primary, secondary;
    if (maxV == c[0]) {
        primary = w[0];
        secondary = minV == c[2] ? w[1] : w[5];
    } else if (maxV == c[1]) {
        primary = w[2];
        secondary = minV == c[2] ? w[1] : w[3];
    } else {
        primary = w[4];
        secondary = minV == c[0] ? w[3] : w[5];
    }
    const double grey = clamp(minV + (midV - minV) * secondary / 100 + (maxV - midV) * primary / 100);
    if (p.tint) return fromHsl(p.tintHue, p.tintSaturation / 100, grey);
    return {grey, grey, grey};
}

// Each channel is multiplied by mix(1, filter, density); preserveLuminosity rescales to the
// input's luma, skipped when the filtered luma is nearly zero.
Rgb photoFilter(const Rgb& c, const PhotoFilterParams& p)
{
    const Rgb filter = rgb(p.color);
    Rgb o;
    for (std::size_t k = 0; k < 3; ++k) o[k] = c[k] * mix(1, filter[k], p.density / 100);
    if (p.preserveLuminosity && lumaOf(o) > 0.00001) {
        const double f = lumaOf(c) / lumaOf(o);
        o = map(o, [f](double v) { return v * f; });
    }
    return clamp01(o);
}

// Stops are sorted stably by position and only the first 12 are kept; with no stops the colour is
// unchanged. Luma outside the stop range takes the end colour, otherwise it interpolates between
// the first pair that brackets it, with a floor against zero-width pairs.
Rgb gradientMap(const Rgb& c, const GradientMapParams& p)
{
    std::vector<GradientStop> stops = p.stops;
    std::stable_sort(stops.begin(), stops.end(), [](auto& a, auto& b) { return a.position < b.position; });
    if (stops.size() > 12) stops.resize(12);
    if (stops.empty()) return c;
    const double t = p.reverse ? 1 - lumaOf(c) : lumaOf(c);
    if (t <= stops.front().position) return rgb(stops.front().color);
    if (t >= stops.back().position) return rgb(stops.back().color);
    for (std::size_t i = 0; i + 1 < stops.size(); ++i) {
        const double a = stops[i].position, b = stops[i + 1].position;
        if (t < a || t > b) continue;
        const double f = (t - a) / std::max(b - a, 0.000001);
        const Rgb x = rgb(stops[i].color), y = rgb(stops[i + 1].color);
        return {mix(x[0], y[0], f), mix(x[1], y[1], f), mix(x[2], y[2], f)};
    }
    return rgb(stops.back().color);
}

// Positive saturation adds the hue's chroma, the pure hue at lightness 0.5 minus its own luma;
// luminance adds a flat offset of up to 0.25.
Rgb gradeWheel(Rgb c, const GradeWheel& wheel, double w)
{
    if (w <= 0) return c;
    if (wheel.saturation > 0) {
        const Rgb hue = fromHsl(wheel.hue, 1, 0.5);
        const double l = lumaOf(hue);
        for (std::size_t k = 0; k < 3; ++k) c[k] += (hue[k] - l) * wheel.saturation / 100 * 0.35 * w;
    }
    if (wheel.luminance != 0) c = map(c, [&](double v) { return v + wheel.luminance / 100 * 0.25 * w; });
    return c;
}

// Balance 100 moves the pivot to 0.25. Shadow and highlight weights add to 1 through a smoothstep;
// the Gaussian midtone weight also cuts them by up to 60 %. The wheels apply in sequence, each on
// the previous output, the global one at a fixed 0.6, and only the end is clamped.
Rgb colorGrading(Rgb c, const ColorGradingParams& p)
{
    const double l = lumaOf(c);
    const double pivot = 0.5 - p.balance / 100 * 0.25;
    const double width = 0.12 + p.blending / 100 * 0.4;
    const double hw = smoothstep(pivot - width, pivot + width, l);
    const double sw = 1 - hw;
    const double mw = std::exp(-std::pow((l - pivot) / (0.16 + p.blending / 100 * 0.22), 2));
    const double side = 1 - 0.6 * mw;
    c = gradeWheel(c, p.shadows, sw * side);
    c = gradeWheel(c, p.midtones, mw);
    c = gradeWheel(c, p.highlights, hw * side);
    c = gradeWheel(c, p.global, 0.6);
    return clamp01(c);
}

// Trilinear interpolation between lattice points, red fastest.
Rgb lookUp(const CubeLUT& lut, const Rgb& f)
{
    // The size must be at least 2: the lower index is capped at n − 2, so f = 1 on a 33-point
    // table gives index 31 and t = 1, landing exactly on the last point. Each point holds three
    // values.
    const int n = lut.size;
    int i0[3], i1[3];
    double t[3];
    for (int k = 0; k < 3; ++k) {
        const double x = f[std::size_t(k)] * (n - 1);
        i0[k] = std::min(n - 2, int(std::floor(x)));
        i1[k] = i0[k] + 1;
        t[k] = x - i0[k];
    }
    Rgb out{};
    for (int corner = 0; corner < 8; ++corner) {
        const int r = corner & 1 ? i1[0] : i0[0], g = corner & 2 ? i1[1] : i0[1], b = corner & 4 ? i1[2] : i0[2];
        const double w = (corner & 1 ? t[0] : 1 - t[0]) * (corner & 2 ? t[1] : 1 - t[1]) * (corner & 4 ? t[2] : 1 - t[2]);
        const std::size_t at = (std::size_t(b) * std::size_t(n) * std::size_t(n) + std::size_t(g) * std::size_t(n) +
                                std::size_t(r)) * 3;
        for (std::size_t k = 0; k < 3; ++k) out[k] += w * lut.data[at + k];
    }
    return out;
}

Rgb applyLut(const Rgb& c, const LutParams& p, const CubeLUT* lut)
{
    // Without a path or a loaded table the colour passes through. Input is mapped from the table's
    // domain into 0..1, and intensity mixes the lookup with the input.
    if (!p.path || !lut) return c;
    Rgb f;
    for (std::size_t k = 0; k < 3; ++k)
        f[k] = clamp((c[k] - lut->domainMin[k]) / std::max(lut->domainMax[k] - lut->domainMin[k], 0.000001));
    const Rgb o = lookUp(*lut, f);
    return {mix(c[0], o[0], p.intensity / 100), mix(c[1], o[1], p.intensity / 100), mix(c[2], o[2], p.intensity / 100)};
}

// Each YCbCr channel is standardised by the source's mean and spread and rescaled to the
// reference's. Luminance scales Y, neutralize removes the reference's mean chroma, intensity
// scales chroma, and fade 100 returns the input.
Rgb matchColor(const Rgb& c, const MatchColorParams& p)
{
    if (!p.reference || !p.source) return c;
    const YCbCr in = toYCbCr(c[0], c[1], c[2]);
    double ycc[3] = {in.y, in.cb, in.cr};
    for (std::size_t j = 0; j < 3; ++j)
        ycc[j] = (ycc[j] - p.source->mean[j]) / std::max(p.source->std[j], 0.0001) * p.reference->std[j] +
                 p.reference->mean[j];
    ycc[0] *= p.luminance / 100;
    if (p.neutralize) {
        ycc[1] -= p.reference->mean[1];
        ycc[2] -= p.reference->mean[2];
    }
    ycc[1] *= p.intensity / 100;
    ycc[2] *= p.intensity / 100;
    const Rgb back = rgb(fromYCbCr(clamp(ycc[0]), ycc[1], ycc[2]));
    return clamp01({mix(back[0], c[0], p.fade / 100), mix(back[1], c[1], p.fade / 100), mix(back[2], c[2], p.fade / 100)});
}

// Distance weighs green 1.2 and red and blue 0.9; the radius is fuzziness/200·0.85, at least 0.01,
// with a smoothstep falloff. Fuzziness 40 gives a radius of 0.17, so a distance of 0.085 gets
// weight 0.5.
Rgb replaceColor(const Rgb& c, const ReplaceColorParams& p)
{
    const Rgb t = rgb(p.target);
    const double d = std::sqrt(0.9 * std::pow(c[0] - t[0], 2) + 1.2 * std::pow(c[1] - t[1], 2) +
                               0.9 * std::pow(c[2] - t[2], 2));
    double w = clamp(1 - d / std::max(0.01, p.fuzziness / 200 * 0.85));
    w = w * w * (3 - 2 * w);
    if (w <= 0) return c;
    const Hsl h = hslOf(c);
    const Rgb o = fromHsl(h.h + p.hue * w, clamp(h.s * (1 + p.saturation / 100 * w)), h.l);
    return clamp01(lightnessRule(o, p.lightness / 100 * w));
}

// Only a 256-entry curve is used. Luma indexes the curve with linear interpolation; the index is
// capped at 254 so the next entry exists, and l = 1 reads entry 255. Every channel shifts by the
// change in luma.
Rgb equalize(const Rgb& c, const EqualizeParams& p)
{
    if (p.curve.size() != 256) return c;
    const double l = clamp(lumaOf(c));
    const double f = l * 255;
    const double i = std::min(254.0, std::floor(f));
    const auto at = std::size_t(i);
    // The shader's table holds single floats.
    const double a = float(p.curve[at]), b = float(p.curve[at + 1]);
    const double nl = a + (b - a) * (f - i);
    return clamp01(map(c, [&](double v) { return v + nl - l; }));
}

// Kinds without a case here, such as hdrToning and shadowsHighlights, return the colour unchanged.
Rgb kindPixel(const Rgb& c, const AdjustmentLayer& layer, const CubeLUT* lut)
{
    const LayerParams& p = layer.params;
    switch (layer.kind) {
    case LayerKind::curves: return curves(c, p.curves);
    case LayerKind::levels: return levels(c, p.levels);
    case LayerKind::brightnessContrast: return brightnessContrast(c, p.brightnessContrast);
    case LayerKind::exposure: return exposure(c, p.exposure);
    case LayerKind::vibrance: return clamp01(saturate(vibrance(c, p.vibrance.vibrance / 100), p.vibrance.saturation / 100));
    case LayerKind::hueSaturation: return hueSaturation(c, p.hueSaturation);
    case LayerKind::hsl: return hsl(c, p.hsl);
    case LayerKind::colorBalance: return colorBalance(c, p.colorBalance);
    case LayerKind::selectiveColor: return selectiveColor(c, p.selectiveColor);
    case LayerKind::channelMixer: return channelMixer(c, p.channelMixer);
    case LayerKind::blackWhite: return blackWhite(c, p.blackWhite);
    case LayerKind::photoFilter: return photoFilter(c, p.photoFilter);
    case LayerKind::gradientMap: return gradientMap(c, p.gradientMap);
    case LayerKind::colorGrading: return colorGrading(c, p.colorGrading);
    case LayerKind::posterize: {
        // Levels are rounded and at least 2: with 4 levels, 0.4 becomes 1/3.
        const double n = std::max(2.0, std::floor(p.posterize.levels + 0.5));
        return map(c, [n](double v) { return std::floor(v * (n - 1) + 0.5) / (n - 1); });
    }
    case LayerKind::threshold: {
        // The threshold level is compared on the 0..255 scale of luma.
        const double v = lumaOf(c) * 255 >= p.threshold.level ? 1 : 0;
        return {v, v, v};
    }
    case LayerKind::invert: return map(c, [](double v) { return 1 - v; });
    case LayerKind::lut: return applyLut(c, p.lut, lut);
    case LayerKind::desaturate: {
        // Desaturation uses HSL lightness, the midpoint of max and min, not luma.
        const double v = (maxOf(c) + minOf(c)) / 2;
        return {v, v, v};
    }
    case LayerKind::matchColor: return matchColor(c, p.matchColor);
    case LayerKind::replaceColor: return replaceColor(c, p.replaceColor);
    case LayerKind::equalize: return equalize(c, p.equalize);
    default: return c;
    }
}

// Both inputs are clamped first; b is the base and t the top. Dodge and burn cap their divisions
// near the ends, and modes without a case return the top.
double blendChannel(double b, double t, BlendMode mode)
{
    b = clamp(b);
    t = clamp(t);
    switch (mode) {
    case BlendMode::multiply: return b * t;
    case BlendMode::screen: return 1 - (1 - b) * (1 - t);
    case BlendMode::overlay: return b < 0.5 ? 2 * b * t : 1 - 2 * (1 - b) * (1 - t);
    case BlendMode::softLight: return t <= 0.5 ? b - (1 - 2 * t) * b * (1 - b) : b + (2 * t - 1) * (std::sqrt(b) - b);
    case BlendMode::hardLight: return t < 0.5 ? 2 * b * t : 1 - 2 * (1 - b) * (1 - t);
    case BlendMode::colorDodge: return t >= 0.9999 ? 1 : std::min(1.0, b / std::max(0.00001, 1 - t));
    case BlendMode::colorBurn: return t <= 0.0001 ? 0 : std::max(0.0, 1 - (1 - b) / std::max(0.00001, t));
    case BlendMode::darken: return std::min(b, t);
    case BlendMode::lighten: return std::max(b, t);
    default: return t;
    }
}

} // namespace

// Normal returns the top unclamped. Color keeps the top's hue and saturation with the base's
// lightness, and luminosity does the reverse.
Rgb blendPixel(const Rgb& base, const Rgb& top, BlendMode mode)
{
    if (mode == BlendMode::normal) return top;
    if (mode == BlendMode::color) {
        const Hsl t = hslOf(clamp01(top));
        return fromHsl(t.h, t.s, hslOf(clamp01(base)).l);
    }
    if (mode == BlendMode::luminosity) {
        const Hsl b = hslOf(clamp01(base));
        return fromHsl(b.h, b.s, hslOf(clamp01(top)).l);
    }
    return {blendChannel(base[0], top[0], mode), blendChannel(base[1], top[1], mode),
            blendChannel(base[2], top[2], mode)};
}

// The kind's result is blended over the clamped input, then mixed back toward it by opacity in
// encoded values; opacity 50 takes 0.2 and 0.6 to 0.4. Opacities of 0.999 and above skip the mix.
Rgb layerPixel(const Rgb& encoded, const AdjustmentLayer& layer, const CubeLUT* lut)
{
    const Rgb c = clamp01(encoded);
    Rgb o = blendPixel(c, kindPixel(c, layer, lut), layer.blendMode);
    const double opacity = clamp(layer.opacity / 100);
    if (opacity < 0.999) o = {mix(c[0], o[0], opacity), mix(c[1], o[1], opacity), mix(c[2], o[2], opacity)};
    return clamp01(o);
}

} // namespace brelo::test
