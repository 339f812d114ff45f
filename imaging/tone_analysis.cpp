/*
 * Builds a tonal and colour summary of a bitmap. A copy reduced with downscaleForAnalysis (limit
 * 256) is walked once to add up channel means, HSV-style saturation, near-black and near-white
 * counts, and three luma zones. The 5th and 95th luma percentiles, and the contrast spread between
 * them, come instead from the caller's histogram. Every reported number passes through roundTo3.
 */
#include "tone_analysis.h"

#include "analysis_image.h"

#include <algorithm>
#include <cmath>

namespace brelo {

namespace {

constexpr int kAnalysisLimit = 256;

// Running totals for one luma zone. zone(n) turns them into a share of all n pixels. An empty zone
// keeps zero means rather than dividing by a zero count.
struct ZoneSums {
    double count = 0, luma = 0;
    std::array<double, 3> rgb{};

    void add(double l, double r, double g, double b)
    {
        ++count;
        luma += l;
        rgb[0] += r;
        rgb[1] += g;
        rgb[2] += b;
    }

    ToneZone zone(double n) const
    {
        ToneZone z;
        z.ratio = roundTo3(count / n);
        if (count > 0) {
            z.meanLuma = roundTo3(luma / count);
            for (int c = 0; c < 3; ++c) z.meanRgb[c] = roundTo3(rgb[c] / count);
        }
        return z;
    }
};

std::string castHint(const std::array<double, 3>& mean)
{
    // The warm/cool test runs first, so it wins over green/magenta. For example, means (0.55,
    // 0.50, 0.50) give warmCool = 0.05 and return "warm".
    const double warmCool = mean[0] - mean[2];
    const double greenMagenta = mean[1] - (mean[0] + mean[2]) / 2;
    if (warmCool > 0.035) return "warm";
    if (warmCool < -0.035) return "cool";
    if (greenMagenta > 0.025) return "greenish";
    if (greenMagenta < -0.025) return "magenta";
    return "neutral";
}

double percentile(const std::array<std::uint64_t, 256>& counts, double fraction)
{
    std::uint64_t total = 0;
    for (const auto c : counts) total += c;
    // The target is the fraction of the total count, and the first bin whose running sum reaches
    // it is returned as i/255. Bins holding 10 at 0 and 90 at 255 give 0 for 0.05 and 1 for 0.95.
    // An all-zero histogram never reaches its target and returns 1.
    const double target = fraction * static_cast<double>(std::max<std::uint64_t>(1, total));
    double running = 0;
    for (int i = 0; i < 256; ++i) {
        running += static_cast<double>(counts[i]);
        if (running >= target) return i / 255.0;
    }
    return 1;
}

} // namespace

double roundTo3(double x) { return std::floor(x * 1000 + 0.5) / 1000; }

ToneAnalysis analyzeTones(const Bitmap& bitmap, const std::array<std::uint64_t, 256>& lumaCounts)
{
    const Bitmap small = downscaleForAnalysis(bitmap, kAnalysisLimit);
    const std::size_t pixels = static_cast<std::size_t>(small.width) * static_cast<std::size_t>(small.height);
    // n is at least 1, so an empty bitmap gives zero ratios instead of dividing by zero.
    const double n = static_cast<double>(std::max<std::size_t>(1, pixels));

    double saturation = 0, nearBlack = 0, nearWhite = 0;
    std::array<double, 3> sums{};
    ZoneSums shadows, midtones, highlights;
    for (std::size_t i = 0; i < pixels; ++i) {
        const std::uint8_t* p = small.pixels.data() + i * 4;
        const double r = p[0] / 255.0, g = p[1] / 255.0, b = p[2] / 255.0;
        const double luma = 0.299 * r + 0.587 * g + 0.114 * b;
        const double maxV = std::max({r, g, b}), minV = std::min({r, g, b});
        // Pure black pixels add no saturation but still count in n.
        if (maxV > 0.0001) saturation += (maxV - minV) / maxV;
        sums[0] += r;
        sums[1] += g;
        sums[2] += b;
        nearBlack += luma < 0.05;
        nearWhite += luma > 0.95;
        (luma < 0.25 ? shadows : luma <= 0.75 ? midtones : highlights).add(luma, r, g, b);
    }

    ToneAnalysis a;
    for (int c = 0; c < 3; ++c) a.rgbMean[c] = roundTo3(sums[c] / n);
    a.saturationMean = roundTo3(saturation / n);
    a.colorCastHint = castHint(a.rgbMean);
    a.nearBlackRatio = roundTo3(nearBlack / n);
    a.nearWhiteRatio = roundTo3(nearWhite / n);
    const double p05 = percentile(lumaCounts, 0.05), p95 = percentile(lumaCounts, 0.95);
    a.lumaP05 = roundTo3(p05);
    a.lumaP95 = roundTo3(p95);
    a.contrastSpread = roundTo3(p95 - p05);
    a.shadows = shadows.zone(n);
    a.midtones = midtones.zone(n);
    a.highlights = highlights.zone(n);
    return a;
}

} // namespace brelo
