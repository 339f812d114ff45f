/*
 * Tests the histogram, tone analysis, colour sampling, analysis downscaling and JSON report on
 * synthetic bitmaps whose expected values can be worked by hand. flat fills every pixel with one
 * opaque colour, so most results reduce to a single bin or an exact ratio.
 */
#include "imaging/analysis_image.h"
#include "imaging/color_sampling.h"
#include "imaging/histogram.h"
#include "imaging/image_analysis.h"
#include "imaging/tone_analysis.h"

#include <gtest/gtest.h>

#include <numeric>

using namespace brelo;

namespace {

Bitmap flat(int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    Bitmap bitmap(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = bitmap.pixel(x, y);
            // Alpha is 255 so that sampling, which leaves transparent pixels out, counts every
            // pixel.
            p[0] = r, p[1] = g, p[2] = b, p[3] = 255;
        }
    return bitmap;
}

Histogram histogramOf(const Bitmap& b) { return computeHistogram(b.pixels.data(), b.width, b.height); }

TEST(Histogram, BlackImageClipsLowAndKeepsTheScaleAtOne)
{
    const Histogram h = histogramOf(flat(8, 4, 0, 0, 0));
    // All 8 × 4 = 32 pixels land in luma bin 0, so clipLow is 32 / 32.
    EXPECT_EQ(h.clipLow, 1);
    EXPECT_EQ(h.clipHigh, 0);
    for (const auto* series : {&h.red, &h.green, &h.blue, &h.luma}) {
        EXPECT_EQ((*series)[0], 1); // 32 counts over a normaliser that stays 1, capped
        EXPECT_EQ((*series)[1], 0);
    }
    EXPECT_EQ(h.lumaCounts[0], 32u);
}

TEST(Histogram, EndBinsDoNotSetTheScale)
{
    Bitmap b = flat(10, 1, 255, 255, 255);
    // Two of the ten pixels become grey 100 and eight stay white. Bin 255 holds 8, so clipHigh is
    // 0.8. Grey's bin holds the peak of 2 among bins 1..254, so it normalises to 1, while 8 / 2 is
    // capped at 1.
    for (int x = 0; x < 2; ++x) b.pixel(x, 0)[0] = b.pixel(x, 0)[1] = b.pixel(x, 0)[2] = 100;
    const Histogram h = histogramOf(b);
    EXPECT_EQ(h.luma[255], 1); // 8 counts capped at 1
    EXPECT_EQ(h.luma[lumaBin(100, 100, 100)], 1);
    EXPECT_DOUBLE_EQ(h.clipHigh, 0.8);
}

TEST(Histogram, GreyOf128LandsInBin127)
{
    // The grey weights sum to just below 128 in double, which truncates to 127; pure red gives
    // 0.299 × 255 = 76.245, truncated to 76.
    EXPECT_EQ(lumaBin(128, 128, 128), 127);
    EXPECT_EQ(lumaBin(255, 255, 255), 255);
    EXPECT_EQ(lumaBin(255, 0, 0), 76);
}

TEST(Histogram, ReduceBins16AveragesRunsOfSixteen)
{
    std::vector<double> ramp(256);
    std::iota(ramp.begin(), ramp.end(), 0.0);
    const auto bins = reduceBins16(ramp);
    ASSERT_EQ(bins.size(), 16u);
    // A 0..255 ramp gives a step of 16: the first run, 0..15, averages 7.5, and the last,
    // 240..255, averages 247.5.
    EXPECT_DOUBLE_EQ(bins[0], 7.5);
    EXPECT_DOUBLE_EQ(bins[15], 247.5);
    // A series of fewer than 16 entries comes back unchanged.
    EXPECT_EQ(reduceBins16({1, 2, 3}), (std::vector<double>{1, 2, 3}));
}

TEST(ToneAnalysis, MidGrey)
{
    const Bitmap grey = flat(20, 10, 128, 128, 128);
    const ToneAnalysis a = analyzeTones(grey, histogramOf(grey).lumaCounts);
    EXPECT_EQ(a.colorCastHint, "neutral");
    EXPECT_EQ(a.saturationMean, 0);
    EXPECT_EQ(a.midtones.ratio, 1);
    // The mean luma 0.502 is 128 / 255 rounded to three places, while the percentiles report bin
    // 127 as 127 / 255 ≈ 0.498.
    EXPECT_EQ(a.midtones.meanLuma, 0.502);
    EXPECT_EQ(a.lumaP05, 0.498);
    EXPECT_EQ(a.lumaP95, 0.498);
    EXPECT_EQ(a.contrastSpread, 0);
    EXPECT_EQ(a.shadows.ratio, 0);
    // An empty zone reports zeros for its mean colour.
    EXPECT_EQ(a.shadows.meanRgb, (std::array<double, 3>{0, 0, 0}));
}

TEST(ToneAnalysis, BlackFallsInShadowsAndNearBlack)
{
    const Bitmap black = flat(4, 4, 0, 0, 0);
    const ToneAnalysis a = analyzeTones(black, histogramOf(black).lumaCounts);
    EXPECT_EQ(a.nearBlackRatio, 1);
    EXPECT_EQ(a.shadows.ratio, 1);
    EXPECT_EQ(a.lumaP05, 0);
    EXPECT_EQ(a.lumaP95, 0);
}

TEST(ToneAnalysis, CastHintWarmCoolWinsOverGreenMagenta)
{
    struct Case {
        std::uint8_t r, g, b;
        const char* hint;
    };
    const Case cases[] = {
        {153, 128, 140, "warm"},     // C ≈ 0.05 although M ≈ −0.07
        {128, 140, 130, "greenish"}, // C ≈ −0.01, M ≈ 0.04
        {120, 120, 140, "cool"},
        {140, 120, 138, "magenta"},
        {100, 101, 100, "neutral"},
    };
    // Each colour fills a flat 4 × 4 image, so the hint depends on that one colour alone.
    for (const auto& c : cases) {
        const Bitmap b = flat(4, 4, c.r, c.g, c.b);
        EXPECT_EQ(analyzeTones(b, histogramOf(b).lumaCounts).colorCastHint, c.hint) << int(c.r) << "," << int(c.g);
    }
}

TEST(ToneAnalysis, PercentilesWalkTheGivenCounts)
{
    std::array<std::uint64_t, 256> counts{};
    counts[10] = 5;   // the first 5 %
    counts[100] = 90;
    counts[200] = 5;
    // The bitmap is black, but the percentiles follow the counts passed in. The running total
    // reaches 5 of 100 at bin 10 and 95 at bin 100, so those bins are the 5th and 95th
    // percentiles.
    const ToneAnalysis a = analyzeTones(flat(2, 2, 0, 0, 0), counts);
    EXPECT_EQ(a.lumaP05, roundTo3(10 / 255.0));
    EXPECT_EQ(a.lumaP95, roundTo3(100 / 255.0));
    EXPECT_EQ(roundTo3(0.0125), 0.013); // halves up
}

TEST(Sampling, CornerAveragesOnlyThePixelsInside)
{
    Bitmap b = flat(10, 10, 0, 0, 0);
    // Only the top-left 3 × 3 block has red 90; the rest stays black.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) b.pixel(x, y)[0] = 90;
    b.pixel(3, 0)[0] = 255; // outside the 3 × 3 that lies inside the bitmap
    const RGBColor c = sampleColor(b, 0, 0);
    EXPECT_DOUBLE_EQ(c.r, 90 / 255.0);
    // Coordinates below 0 clamp to the corner and give the same average.
    EXPECT_DOUBLE_EQ(sampleColor(b, -5, -3).r, c.r); // clamped
}

TEST(Sampling, TransparentPixelsAreLeftOut)
{
    Bitmap b = flat(5, 5, 200, 0, 0);
    b.pixel(2, 2)[3] = 0;
    // The transparent pixel's red is set to 0, so including it would pull the mean below 200 /
    // 255.
    b.pixel(2, 2)[0] = 0;
    EXPECT_DOUBLE_EQ(sampleColor(b, 0.5, 0.5).r, 200 / 255.0);
}

TEST(Sampling, ColorStatsOfAFlatColour)
{
    const ColorStats s = colorStats(flat(30, 20, 200, 100, 50));
    // The expected Y of the YCbCr mean uses the same 0.299, 0.587 and 0.114 weights; index 2 is
    // Cr, computed as (R − Y) × 0.713.
    const double y = 0.299 * 200 / 255 + 0.587 * 100 / 255 + 0.114 * 50 / 255;
    EXPECT_NEAR(s.mean[0], y, 1e-12);
    EXPECT_NEAR(s.mean[2], (200 / 255.0 - y) * 0.713, 1e-12);
    // A flat colour reports a spread of 0.0001 in each channel, not 0.
    EXPECT_EQ(s.std, (std::array<double, 3>{0.0001, 0.0001, 0.0001}));
}

TEST(Sampling, AnalysisCopySizes)
{
    // An image already within the limit keeps its size.
    const Bitmap small = downscaleForAnalysis(flat(100, 50, 1, 2, 3), 256);
    EXPECT_EQ(small.width, 100);
    EXPECT_EQ(small.height, 50);
    const Bitmap big = downscaleForAnalysis(flat(4000, 3000, 1, 2, 3), 256);
    // A 4000 × 3000 image at a long edge of 256 gives 256 × 192, and the flat colour survives the
    // reduction.
    EXPECT_EQ(big.width, 256);
    EXPECT_EQ(big.height, 192);
    EXPECT_EQ(big.pixel(100, 100)[2], 3);
}

TEST(ImageAnalysis, HasEveryMember)
{
    const Bitmap grey = flat(20, 10, 128, 128, 128);
    // With colour statistics on, every key, including the YCbCr pair, must be present.
    const auto json = imageAnalysisJson(grey, analysisHistogram(grey), true);
    for (const char* key :
         {"clip_low_ratio", "clip_high_ratio", "histogram_luma_16bins", "histogram_red_16bins",
          "histogram_green_16bins", "histogram_blue_16bins", "rgb_mean", "saturation_mean", "color_cast_hint",
          "near_black_ratio", "near_white_ratio", "luma_p05", "luma_p95", "contrast_spread", "shadows", "midtones",
          "highlights", "ycbcr_mean", "ycbcr_std"})
        EXPECT_TRUE(json.contains(key)) << key;
    // mean_rgb serialises as a three-element array.
    EXPECT_EQ(json["midtones"]["mean_rgb"].size(), 3u);
    // Without colour statistics, the YCbCr keys are absent.
    EXPECT_FALSE(imageAnalysisJson(grey, analysisHistogram(grey), false).contains("ycbcr_mean"));
}

} // namespace
