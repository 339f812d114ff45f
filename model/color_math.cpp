/*
 * Scalar color helpers on channel values nominally 0 to 1: the sRGB transfer curves, HSL and HSV
 * conversions with hue in degrees, a YCbCr pair built on the luma weights, and signed hue
 * differences.
 */
#include "color_math.h"

#include <algorithm>

namespace brelo {

double clamp(double v, double lo, double hi)
{
    if (v < lo) return lo;
    if (v > hi) return hi;
    return v;
}

double mix(double a, double b, double t) { return a + (b - a) * t; }

double smoothstep(double e0, double e1, double x)
{
    // Uses clamp's default bounds; halfway between the edges, t = 0.5 and the result is 0.5.
    const double t = clamp((x - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}

double luma(double r, double g, double b) { return 0.299 * r + 0.587 * g + 0.114 * b; }

double toLinear(double v)
{
    // Piecewise sRGB decoding: a linear segment near black, a 2.4 power above it.
    if (v <= 0.04045) return v / 12.92;
    return std::pow((v + 0.055) / 1.055, 2.4);
}

double toGamma(double v)
{
    // Negative input is clamped to zero first, since pow of a negative base with a fractional
    // exponent is not a real number.
    const double x = std::max(0.0, v);
    if (x <= 0.0031308) return 12.92 * x;
    return 1.055 * std::pow(x, 1 / 2.4) - 0.055;
}

Hsl rgbToHsl(double r, double g, double b)
{
    const double maxV = std::max({r, g, b});
    const double minV = std::min({r, g, b});
    const double l = (maxV + minV) / 2;
    const double d = maxV - minV;
    // A grey has no hue or saturation, only lightness.
    if (d < 1e-9) return {0, 0, l};

    const double s = l > 0.5 ? d / (2 - maxV - minV) : d / (maxV + minV);
    double sector;
    if (r == maxV)
        sector = (g - b) / d + (g < b ? 6 : 0);
    else if (g == maxV)
        sector = (b - r) / d + 2;
    else
        sector = (r - g) / d + 4;
    return {sector * 60, s, l};
}

double hue2rgb(double p, double q, double t)
{
    if (t < 0) t += 1;
    if (t > 1) t -= 1;
    if (t < 1.0 / 6) return p + (q - p) * 6 * t;
    if (t < 1.0 / 2) return q;
    if (t < 2.0 / 3) return p + (q - p) * (2.0 / 3 - t) * 6;
    return p;
}

RGBColor hslToRgb(double h, double s, double l)
{
    if (s <= 1e-9) return {l, l, l};
    // Wraps the hue into 0 to 360, e.g. −30 becomes 330.
    h = std::fmod(h, 360);
    if (h < 0) h += 360;
    const double hn = h / 360;
    const double q = l < 0.5 ? l * (1 + s) : l + s - l * s;
    const double p = 2 * l - q;
    return {hue2rgb(p, q, hn + 1.0 / 3), hue2rgb(p, q, hn), hue2rgb(p, q, hn - 1.0 / 3)};
}

RGBColor hsvToRgb(double h, double s, double v)
{
    const double c = v * s;
    // The double fmod also wraps negative hues: −60 becomes 300, hp = 5, x = c, so full s and v
    // give magenta (1, 0, 1).
    const double hp = std::fmod(std::fmod(h, 360) + 360, 360) / 60;
    const double x = c * (1 - std::abs(std::fmod(hp, 2) - 1));
    RGBColor rgb;
    if (hp < 1)
        rgb = {c, x, 0};
    else if (hp < 2)
        rgb = {x, c, 0};
    else if (hp < 3)
        rgb = {0, c, x};
    else if (hp < 4)
        rgb = {0, x, c};
    else if (hp < 5)
        rgb = {x, 0, c};
    else
        rgb = {c, 0, x};
    const double m = v - c;
    return {rgb.r + m, rgb.g + m, rgb.b + m};
}

YCbCr toYCbCr(double r, double g, double b)
{
    const double y = luma(r, g, b);
    // Chroma is scaled by 0.564 and 0.713; fromYCbCr divides by the same factors and solves green
    // from the luma equation, so the two undo each other.
    return {y, (b - y) * 0.564, (r - y) * 0.713};
}

RGBColor fromYCbCr(double y, double cb, double cr)
{
    const double r = y + cr / 0.713;
    const double b = y + cb / 0.564;
    return {r, (y - 0.299 * r - 0.114 * b) / 0.587, b};
}

double angleDiff(double a, double b)
{
    double d = std::fmod(a - b, 360);
    if (d < 0) d += 360;
    // Signed shortest difference in −180 to 180: (10, 350) gives 20 and (350, 10) gives −20.
    return d > 180 ? d - 360 : d;
}

} // namespace brelo
