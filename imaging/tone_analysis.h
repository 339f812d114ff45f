#pragma once

#include "histogram.h"

#include "model/bitmap.h"

#include <array>
#include <string>

namespace brelo {

struct ToneZone {
    double ratio = 0;
    double meanLuma = 0;
    std::array<double, 3> meanRgb{};
};

// The tonal and colour report agents read; every number rounded to three decimals.
struct ToneAnalysis {
    std::array<double, 3> rgbMean{};
    double saturationMean = 0;
    std::string colorCastHint; // "neutral", "warm", "cool", "greenish" or "magenta"
    double nearBlackRatio = 0;
    double nearWhiteRatio = 0;
    double lumaP05 = 0;
    double lumaP95 = 0;
    double contrastSpread = 0;
    ToneZone shadows, midtones, highlights;
};

// Reads a 256-px copy of the bitmap; the percentiles come from `lumaCounts` (the
// histogram of the image as shown).
ToneAnalysis analyzeTones(const Bitmap& bitmap, const std::array<std::uint64_t, 256>& lumaCounts);

// round(x · 1000) / 1000, halves up.
double roundTo3(double x);

} // namespace brelo
