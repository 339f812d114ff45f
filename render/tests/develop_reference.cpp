/*
 * Provides double-precision reference maths for the render tests. developPixel decodes an encoded
 * colour to linear light, applies the exposure and white-balance gains, then re-encodes and clamps
 * it. basicTone then applies calibration, shadow tint, the whites, blacks and highlights offsets,
 * the contrast curve, the negative-dehaze veil, vibrance and saturation, and clamps the result.
 * toneRecoveryPixel models the neighbourhood tone pass separately, from a given neighbourhood
 * luma.
 */
#include "develop_reference.h"

#include "model/color_math.h"
#include "model/white_balance.h"

#include <algorithm>
#include <cmath>

namespace brelo::test {
namespace {

double lumaOf(const Rgb& c) { return luma(c[0], c[1], c[2]); }

// The auto parameter makes this an abbreviated function template, so any callable on double works.
Rgb map(const Rgb& c, auto f) { return {f(c[0]), f(c[1]), f(c[2])}; }

Rgb clamp01(const Rgb& c) { return map(c, [](double v) { return clamp(v); }); }

Rgb plus(const Rgb& c, double d) { return map(c, [d](double v) { return v + d; }); }

// l + (c − l)·f
Rgb scaleChroma(const Rgb& c, double f)
{
    const double l = lumaOf(c);
    return map(c, [l, f](double v) { return l + (v - l) * f; });
}

Rgb calibrate(const Rgb& c, const BasicSettings& b)
{
    if (b.redHue == 0 && b.redSaturation == 0 && b.greenHue == 0 && b.greenSaturation == 0 && b.blueHue == 0 &&
        b.blueSaturation == 0)
        return c;
    // Each primary's hue shifts 0.3° per unit, so redHue 100 gives 30°. Saturation drops 0.006 per
    // negative unit and is clamped to 1, so positive values leave it fully saturated.
    const RGBColor primaries[3] = {
        hslToRgb(0 + b.redHue * 0.3, clamp(1 + b.redSaturation * 0.006), 0.5),
        hslToRgb(120 + b.greenHue * 0.3, clamp(1 + b.greenSaturation * 0.006), 0.5),
        hslToRgb(240 + b.blueHue * 0.3, clamp(1 + b.blueSaturation * 0.006), 0.5),
    };
    const auto component = [](const RGBColor& p, int k) { return k == 0 ? p.r : k == 1 ? p.g : p.b; };
    Rgb out{};
    for (int k = 0; k < 3; ++k) {
        double sum = 0;
        double value = 0;
        for (int j = 0; j < 3; ++j) {
            sum += component(primaries[j], k);
            value += component(primaries[j], k) * c[j];
        }
        // Each output channel is the input weighted by the k-th components of the three primaries,
        // divided by their sum. Unchanged primaries give the identity.
        out[k] = sum > 1e-6 ? value / sum : value;
    }
    return out;
}

Rgb basicTone(Rgb c, const BasicSettings& b, double skinToneMargin)
{
    // Only positive dehaze feeds the other settings: dehaze 100 adds 0.35 to contrast, takes 0.3
    // from blacks and adds 0.25 to saturation.
    const double d = std::max(0.0, b.dehaze / 100);
    const double contrast = std::clamp(b.contrast / 100 + 0.35 * d, -1.0, 1.5);
    const double highlights = std::max(0.0, b.highlights / 100);
    const double whites = b.whites / 100;
    const double blacks = b.blacks / 100 - 0.3 * d;

    c = calibrate(c, b);
    if (b.shadowTint != 0) {
        const double l = lumaOf(c);
        // The weight (1−l)² concentrates the tint in the shadows. Red and blue each gain t/2 while
        // green loses t.
        const double t = b.shadowTint / 100 * 0.08 * (1 - l) * (1 - l);
        c = {c[0] + t / 2, c[1] - t, c[2] + t / 2};
    }
    const double l = lumaOf(c);
    // The bump rises between luma 0.35 and 0.75, then falls to half its height at white.
    const double bump = smoothstep(0.35, 0.75, l) * (1 - 0.5 * smoothstep(0.85, 1, l));
    c = plus(c, whites * 0.35 * std::pow(l, 3) + blacks * 0.3 * std::pow(1 - l, 3) + highlights * 0.22 * bump);
    c = map(c, [contrast](double v) { return contrast == 0 ? v : contrastCurve(v, contrast); });
    if (b.dehaze < 0) {
        const double t = -b.dehaze / 100 * 0.5;
        const Rgb veil{0.78, 0.80, 0.84};
        c = {mix(c[0], veil[0], t), mix(c[1], veil[1], t), mix(c[2], veil[2], t)};
    }
    c = vibrance(c, b.vibrance / 100, skinToneMargin);
    c = saturate(c, b.saturation / 100 + 0.25 * d);
    return clamp01(c);
}

} // namespace

double contrastCurve(double v, double a)
{
    const double x = clamp(v);
    // The exponent is 1+1.2a for positive a, so a = 1 gives 2.2, and 1/(1+0.9|a|) for negative a,
    // so a = −1 gives about 0.53. Both halves bend symmetrically about the 0.5 pivot.
    const double e = a > 0 ? 1 + 1.2 * a : 1 / (1 + 0.9 * -a);
    return x < 0.5 ? 0.5 * std::pow(2 * x, e) : 1 - 0.5 * std::pow(2 * (1 - x), e);
}

Rgb vibrance(const Rgb& c, double amount, double skinToneMargin)
{
    if (amount == 0) return c;
    const double s = *std::max_element(c.begin(), c.end()) - *std::min_element(c.begin(), c.end());
    // The boost falls off with the square of the channel spread: a spread of 0.6 gives k =
    // amount·0.16·1.4.
    double k = amount * (1 - s) * (1 - s) * 1.4;
    const double hue = rgbToHsl(c[0], c[1], c[2]).h;
    // Only a positive boost is halved, and only for hues between 10° and 55°, widened on both
    // sides by the margin.
    if (amount > 0 && hue > 10 - skinToneMargin && hue < 55 + skinToneMargin) k *= 0.5;
    return scaleChroma(c, 1 + k);
}

Rgb saturate(const Rgb& c, double amount)
{
    // An amount of −1 or below gives factor 0, which is pure luma grey.
    return amount == 0 ? c : scaleChroma(c, std::max(0.0, 1 + amount));
}

Rgb developPixel(const Rgb& encoded, const BasicSettings& b, double skinToneMargin)
{
    const WhiteBalanceGains gains = whiteBalanceGains(b.temperature, b.tint);
    const double exposure = std::pow(2.0, b.exposure);
    const Rgb linear{toLinear(encoded[0]) * exposure * gains.r, toLinear(encoded[1]) * exposure * gains.g,
                     toLinear(encoded[2]) * exposure * gains.b};
    // The basic tone pass starts from, and the output ends with, the clamped encoding.
    return basicTone(clamp01(map(linear, [](double v) { return toGamma(v); })), b, skinToneMargin);
}

Rgb toneRecoveryPixel(const Rgb& encoded, double yb, double shadow, double highlight)
{
    const double y = lumaOf(encoded);
    double ny = y;
    if (shadow != 0) {
        const double ws = std::pow(1 - smoothstep(0, 0.7, yb), 1.5);
        // A positive shadow value lifts, so shadow 1 gives exponent 1/2.6. The weight ws is 1 for
        // a black neighbourhood and 0 at neighbourhood luma 0.7 and above.
        const double e = shadow > 0 ? 1 / (1 + 1.6 * shadow) : 1 + 1.2 * -shadow;
        ny = mix(ny, std::pow(std::max(ny, 0.0), e), ws);
    }
    const double k = 1 - highlight;
    // Any highlight below 1 darkens bright neighbourhoods by k·weight·0.38·ny².
    if (k > 0) ny -= k * smoothstep(0.4, 1, yb) * 0.38 * ny * ny;
    // Scaling by ny/y keeps the channel ratios. Near black, the luma change is added to every
    // channel instead, to avoid dividing by almost zero.
    return y > 0.0001 ? map(encoded, [&](double v) { return v * ny / y; }) : plus(encoded, ny - y);
}

} // namespace brelo::test
