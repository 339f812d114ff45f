#pragma once

#include "records.h"

#include <cmath>

namespace brelo {

// Scalar and colour helpers shared by the model and the interface. Colours are
// display-referred (sRGB-encoded) 0..1 unless a function says it works on linear
// light. The renderer's shader header carries float twins with the same constants
// and branches, so CPU previews agree with what the GPU draws.

struct Hsl {
    double h = 0; // degrees, 0 <= h < 360
    double s = 0;
    double l = 0;

    bool operator==(const Hsl&) const = default;
};

// Y is the Rec. 601 luma; Cb and Cr are neither offset nor scaled to 8 bits.
struct YCbCr {
    double y = 0;
    double cb = 0;
    double cr = 0;

    bool operator==(const YCbCr&) const = default;
};

// Nearest integer, halves upward: the one rounding rule of the model.
inline double roundHalfUp(double v) { return std::floor(v + 0.5); }

// lo below lo, hi above hi, else v; a NaN passes through unchanged.
double clamp(double v, double lo = 0, double hi = 1);
double mix(double a, double b, double t);
double smoothstep(double e0, double e1, double x);

// Rec. 601 weights, applied to encoded values.
double luma(double r, double g, double b);

// sRGB transfer functions. toLinear does not clamp; toGamma clamps negatives to 0
// but not values above 1.
double toLinear(double v);
double toGamma(double v);

Hsl rgbToHsl(double r, double g, double b);
RGBColor hslToRgb(double h, double s, double l);
double hue2rgb(double p, double q, double t);
RGBColor hsvToRgb(double h, double s, double v);

YCbCr toYCbCr(double r, double g, double b);
RGBColor fromYCbCr(double y, double cb, double cr);

// a − b in degrees, in (−180, 180].
double angleDiff(double a, double b);

} // namespace brelo
