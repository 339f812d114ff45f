/*
 * Tests crop geometry and the two pixel transforms that use it. cropGeometry gives the turn count,
 * the straightened inscribed size (iw, ih) and the final output size. transformBitmap (8-bit RGBA)
 * and resample16 (16-bit samples) must produce exactly those sizes, and each output pixel must
 * come from the expected source position. The source images store their own coordinates in their
 * channels. So any wrong mapping shows up as a wrong value instead of a plausible-looking picture.
 */
#include "model/crop_geometry.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace brelo {
namespace {

// Position and size are fractions of the frame, so 0.5 means half the width or height.
CropTransform window(double x, double y, double width, double height)
{
    CropTransform crop;
    crop.x = x;
    crop.y = y;
    crop.width = width;
    crop.height = height;
    return crop;
}

// Takes the crop by value so that straightening can be layered on top of a window.
CropTransform straightened(double degrees, CropTransform crop = {})
{
    crop.straighten = degrees;
    return crop;
}

CropTransform turned(int quarterTurns, bool flipH = false, bool flipV = false)
{
    CropTransform crop;
    crop.quarterTurns = quarterTurns;
    crop.flipH = flipH;
    crop.flipV = flipV;
    return crop;
}

TEST(CropGeometry, Sizes)
{
    struct Case {
        std::string name;
        int w, h;
        CropTransform crop;
        int turns, iw, ih, outW, outH;
    };
    // Straightening by 10° keeps the 3:2 ratio in the inscribed frame: 4818 / 3212 = 1.5, and ±10°
    // agree. Angles under 0.001° count as none. Turns are taken modulo 4 (−1 → 3, 5 → 1), and odd
    // counts swap width and height. In the preview case the 0.8 window applies to the inscribed
    // 2019 × 1346 frame: 1615.2 rounds to 1615 and 1076.8 to 1077. A 1 × 1 source gives 2 × 2 here
    // whenever it is straightened or windowed.
    const Case cases[] = {
        {"straighten 10", 6000, 4000, straightened(10), 0, 4818, 3212, 4818, 3212},
        {"straighten 45", 6000, 4000, straightened(45), 0, 3394, 2263, 3394, 2263},
        {"straighten -10", 6000, 4000, straightened(-10), 0, 4818, 3212, 4818, 3212},
        {"below 0.001 degrees", 6000, 4000, straightened(0.0005), 0, 6000, 4000, 6000, 4000},
        {"one turn", 6000, 4000, turned(1), 1, 4000, 6000, 4000, 6000},
        {"minus one turn", 6000, 4000, turned(-1), 3, 4000, 6000, 4000, 6000},
        {"two turns", 6000, 4000, turned(2), 2, 6000, 4000, 6000, 4000},
        {"five turns", 6000, 4000, turned(5), 1, 4000, 6000, 4000, 6000},
        {"window", 6000, 4000, window(0.1, 0.2, 0.5, 0.5), 0, 6000, 4000, 3000, 2000},
        {"past the right edge", 6000, 4000, window(0.99, 0, 0.5, 1), 0, 6000, 4000, 120, 4000},
        {"x beyond 1", 6000, 4000, window(1.5, -0.5, 1, 1), 0, 6000, 4000, 120, 4000},
        {"preview", 2200, 1467, straightened(-3.5, window(0.1, 0.1, 0.8, 0.8)), 0, 2019, 1346, 1615, 1077},
        {"1x1 straightened", 1, 1, straightened(5), 0, 2, 2, 2, 2},
        {"1x1 window", 1, 1, window(0, 0, 0.5, 0.5), 0, 2, 2, 2, 2},
    };
    for (const Case& c : cases) {
        const CropGeometry g = cropGeometry(c.w, c.h, c.crop);
        EXPECT_EQ(g.turns, c.turns) << c.name;
        EXPECT_EQ(g.iw, c.iw) << c.name;
        EXPECT_EQ(g.ih, c.ih) << c.name;
        EXPECT_EQ(g.outW, c.outW) << c.name;
        EXPECT_EQ(g.outH, c.outH) << c.name;
    }
    // Besides the size, the geometry reports the window origin clamped into the frame: x 1.5 gives
    // cx 1, and y −0.5 gives cy 0.
    const CropGeometry g = cropGeometry(6000, 4000, window(1.5, -0.5, 1, 1));
    EXPECT_EQ(g.cx, 1);
    EXPECT_EQ(g.cy, 0);
}

// Every pixel names its own position, so a wrong mapping shows as a wrong value.
Bitmap labelledBitmap(int w, int h)
{
    Bitmap bitmap(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Channel 2 packs the high bits of x in its low nibble and those of y in its high
            // nibble. This keeps labels unique for sides up to 4096.
            std::uint8_t* p = bitmap.pixel(x, y);
            p[0] = std::uint8_t(x);
            p[1] = std::uint8_t(y);
            p[2] = std::uint8_t((x >> 8) | ((y >> 8) << 4));
            p[3] = 255;
        }
    return bitmap;
}

Samples16 labelledSamples(int w, int h)
{
    // Sixteen-bit channels hold x, y and x + y exactly for the sizes used here. Alpha is full
    // scale.
    Samples16 samples{w, h, std::vector<std::uint16_t>(std::size_t(w) * std::size_t(h) * 4)};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint16_t* p = &samples.samples[(std::size_t(y) * w + x) * 4];
            p[0] = std::uint16_t(x);
            p[1] = std::uint16_t(y);
            p[2] = std::uint16_t(x + y);
            p[3] = 65535;
        }
    return samples;
}

struct Pixel {
    int x, y;
};

// Renders all four channels as one string, so a failed assertion shows the whole pixel.
std::string describe(const Bitmap& b, int c, int r)
{
    const std::uint8_t* p = b.pixel(c, r);
    return std::to_string(p[0]) + "," + std::to_string(p[1]) + "," + std::to_string(p[2]) + "," +
           std::to_string(p[3]);
}

// Odd sides catch half-pixel errors; the sizes are large enough to be split across
// threads.
TEST(CropTransforms, TurnsFlipsAndWindowsCopyPixelsExactly)
{
    struct Case {
        std::string name;
        int w, h;
        CropTransform crop;
        std::function<Pixel(int c, int r, int w, int h)> source; // the source pixel of output (c, r)
    };
    // For a clockwise quarter turn the output is h wide, and output (c, r) reads source (r, h − 1
    // − c). Adding flipH makes this a plain transpose. The window at 0.5, 0.25 on 400 × 300
    // offsets reads by 200 and 75.
    const Case cases[] = {
        {"flipH", 401, 333, turned(0, true), [](int c, int r, int w, int) { return Pixel{w - 1 - c, r}; }},
        {"flipV", 401, 333, turned(0, false, true), [](int c, int r, int, int h) { return Pixel{c, h - 1 - r}; }},
        // Clockwise: the top-left output pixel is the source's bottom-left.
        {"one turn", 401, 333, turned(1), [](int c, int r, int, int h) { return Pixel{r, h - 1 - c}; }},
        {"two turns", 401, 333, turned(2), [](int c, int r, int w, int h) { return Pixel{w - 1 - c, h - 1 - r}; }},
        {"minus one turn", 401, 333, turned(-1), [](int c, int r, int w, int) { return Pixel{w - 1 - r, c}; }},
        // The mirror acts on the turned frame.
        {"one turn, flipH", 401, 333, turned(1, true), [](int c, int r, int, int) { return Pixel{r, c}; }},
        {"window", 400, 300, window(0.5, 0.25, 0.25, 0.5), [](int c, int r, int, int) { return Pixel{c + 200, r + 75}; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Bitmap bitmap = labelledBitmap(c.w, c.h);
        const CropGeometry g = cropGeometry(c.w, c.h, c.crop);
        const Bitmap out = transformBitmap(bitmap, c.crop);
        const Samples16 out16 = resample16(labelledSamples(c.w, c.h), c.crop);
        ASSERT_EQ(out.width, g.outW);
        ASSERT_EQ(out.height, g.outH);
        ASSERT_EQ(out16.width, g.outW);
        ASSERT_EQ(out16.height, g.outH);
        ASSERT_EQ(out16.samples.size(), std::size_t(g.outW) * g.outH * 4);
        // The 16-bit output is checked only on channels 0 and 1, because those carry x and y.
        for (int r = 0; r < out.height; ++r)
            for (int col = 0; col < out.width; ++col) {
                const Pixel s = c.source(col, r, c.w, c.h);
                ASSERT_EQ(describe(out, col, r), describe(bitmap, s.x, s.y)) << "output " << col << "," << r;
                const std::uint16_t* p = &out16.samples[(std::size_t(r) * out16.width + col) * 4];
                ASSERT_EQ(p[0], s.x) << "output " << col << "," << r;
                ASSERT_EQ(p[1], s.y) << "output " << col << "," << r;
            }
    }
}

TEST(CropTransforms, BeyondTheFrameTransparentOrEdgeRepeated)
{
    // x 0.99 with width 0.5: 120 columns, the right-hand 60 past the frame.
    constexpr int W = 6000;
    constexpr int H = 20;
    const CropTransform crop = window(0.99, 0, 0.5, 1);
    // Past the frame the 8-bit path writes transparent black, while the 16-bit path repeats the
    // last column, W − 1. 0.99 · 6000 = 5940 gives the first source column. Only 20 rows keep the
    // full scan short.
    const Bitmap out = transformBitmap(labelledBitmap(W, H), crop);
    const Samples16 out16 = resample16(labelledSamples(W, H), crop);
    ASSERT_EQ(out.width, 120);
    ASSERT_EQ(out16.width, 120);
    for (int r = 0; r < H; ++r)
        for (int c = 0; c < 120; ++c) {
            const std::uint8_t* p = out.pixel(c, r);
            const std::uint16_t* p16 = &out16.samples[(std::size_t(r) * 120 + c) * 4];
            const int sourceX = c < 60 ? 5940 + c : W - 1;
            ASSERT_EQ(p16[0], sourceX) << c;
            ASSERT_EQ(p16[1], r) << c;
            if (c < 60) {
                ASSERT_EQ(p[0], std::uint8_t(sourceX)) << c;
                ASSERT_EQ(p[3], 255) << c;
            } else {
                ASSERT_EQ(describe(out, c, r), "0,0,0,0") << c;
            }
        }
}

TEST(CropTransforms, StraighteningRotatesClockwiseAfterTheMirror)
{
    // On a square source a 90° straighten keeps the whole frame, so it must match
    // the quarter turn; and mirroring before a −90° rotation equals turning first.
    constexpr int N = 97;
    const Bitmap bitmap = labelledBitmap(N, N);
    const Samples16 samples = labelledSamples(N, N);
    CropTransform mirroredThenRotated = straightened(-90);
    mirroredThenRotated.flipH = true;
    struct Case {
        std::string name;
        CropTransform crop, equivalent;
    };
    const Case cases[] = {
        {"straighten 90", straightened(90), turned(1)},
        {"straighten -90", straightened(-90), turned(3)},
        {"flipH then -90", mirroredThenRotated, turned(1, true)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both transforms are compared as whole buffers against the turn-based equivalent, not
        // pixel by pixel.
        EXPECT_EQ(transformBitmap(bitmap, c.crop).pixels, transformBitmap(bitmap, c.equivalent).pixels);
        EXPECT_EQ(resample16(samples, c.crop).samples, resample16(samples, c.equivalent).samples);
    }
}

TEST(CropTransforms, StraightenedFrameLiesInsideTheRotatedImage)
{
    // The inscribed frame is wholly inside: no transparent pixels, and the two
    // transforms agree up to the difference between bilinear and nearest sampling.
    constexpr int W = 300;
    constexpr int H = 200;
    const Bitmap bitmap = labelledBitmap(W, H);
    const Samples16 samples = labelledSamples(W, H);
    for (double degrees : {-12.5, 3.0, 30.0}) {
        SCOPED_TRACE(degrees);
        const CropTransform crop = straightened(degrees);
        const Bitmap out = transformBitmap(bitmap, crop);
        const Samples16 out16 = resample16(samples, crop);
        // Only channel 1 is compared: y stays below 200 and fits in a byte, while x would wrap at
        // 256.
        for (int r = 0; r < out.height; ++r)
            for (int c = 0; c < out.width; ++c) {
                const std::uint8_t* p = out.pixel(c, r);
                const std::uint16_t* p16 = &out16.samples[(std::size_t(r) * out.width + c) * 4];
                ASSERT_EQ(p[3], 255) << c << "," << r;
                ASSERT_NEAR(p[1], p16[1], 1) << c << "," << r; // y fits in 8 bits
            }
    }
}

TEST(CropTransforms, EdgeCases)
{
    Bitmap one(1, 1);
    one.pixels = {10, 20, 30, 255};
    // Straightening a single pixel still gives a 2 × 2 output, just as cropGeometry reported
    // above.
    const Bitmap grown = transformBitmap(one, straightened(5));
    EXPECT_EQ(grown.width, 2);
    EXPECT_EQ(grown.height, 2);

    // The identity hands the buffer back without copying it.
    Samples16 samples = labelledSamples(4, 3);
    const std::uint16_t* buffer = samples.samples.data();
    // The buffer must be passed with std::move for resample16 to be able to keep it rather than
    // copy it.
    const Samples16 same = resample16(std::move(samples), CropTransform{});
    EXPECT_EQ(same.samples.data(), buffer);
    EXPECT_EQ(same.width, 4);
}

} // namespace
} // namespace brelo
