/*
 * Checks the box reducer in two ways. reducedSize is run against a table of full sizes and long
 * edges. boxReduce is run on a small image held in memory with known averages, and on a streamed
 * constant 6000 × 4000 frame. The streamed run counts how often each source row is read and each
 * target row is written.
 */
#include "host/box_reduce.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace brelo::host;

TEST(BoxReduce, SizesKeepTheAspectAndNeverEnlarge)
{
    struct Case {
        ImageSize full;
        std::uint32_t longEdge;
        ImageSize expected;
    };
    // Long edge 0, or at least the long side, keeps the full size. Otherwise the short side scales
    // and rounds, with at least one pixel. For 3522 × 2348 to 2200, 2348 × 2200 / 3522 = 1466.67,
    // which gives 1467.
    const Case cases[] = {
        {{6000, 4000}, 0, {6000, 4000}},
        {{6000, 4000}, 6000, {6000, 4000}},
        {{6000, 4000}, 9000, {6000, 4000}},
        {{6000, 4000}, 3000, {3000, 2000}},
        {{6000, 4000}, 1, {1, 1}},
        {{4000, 6000}, 3000, {2000, 3000}},
        {{3522, 2348}, 2200, {2200, 1467}},
        {{3522, 2348}, 280, {280, 187}},
        {{8, 5}, 4, {4, 3}}, // 2.5 rounds away from zero
        {{1000, 1}, 10, {10, 1}}, // 0.01 still gets one row
    };
    for (const Case& c : cases) {
        EXPECT_EQ(reducedSize(c.full, c.longEdge), c.expected) << c.full.width << "x" << c.full.height << " to " << c.longEdge;
    }
}

namespace {

struct Image {
    int width;
    int height;
    std::vector<float> rgb;
};

// Reduces a whole image held in memory.
Image reduce(const Image& source, ImageSize target)
{
    // Holds target width × height × 3 floats, filled one row at a time by the writer.
    Image out{target.width, target.height, std::vector<float>(std::size_t(target.width) * target.height * 3)};
    boxReduce(
        {source.width, source.height},
        [&](int y, float* rgb) { std::copy_n(source.rgb.begin() + std::size_t(y) * source.width * 3, source.width * 3, rgb); },
        target,
        [&](int y, const float* rgb) { std::copy_n(rgb, target.width * 3, out.rgb.begin() + std::size_t(y) * target.width * 3); });
    return out;
}

} // namespace

// Uneven boxes: 5 columns into 2 split 2 + 3, 3 rows into 2 split 1 + 2.
TEST(BoxReduce, EachPixelAveragesItsBox)
{
    Image source{5, 3, {}};
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 5; ++x) {
            const float v = 10.0f * y + x;
            source.rgb.insert(source.rgb.end(), {v, v + 100.0f, 2.0f * v});
        }
    }
    const Image out = reduce(source, {2, 2});
    // The red values are 10y + x. Pixel 0 is (0 + 1) / 2 = 0.5 and pixel 1 is (2 + 3 + 4) / 3 = 3.
    // Pixel 2 is (10 + 11 + 20 + 21) / 4 = 15.5 and pixel 3 is (12 + 13 + 14 + 22 + 23 + 24) / 6 =
    // 18.
    const float expected[4] = {0.5f, 3.0f, 15.5f, 18.0f};
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(out.rgb[i * 3], expected[i]) << "pixel " << i;
        EXPECT_FLOAT_EQ(out.rgb[i * 3 + 1], expected[i] + 100.0f) << "pixel " << i;
        EXPECT_FLOAT_EQ(out.rgb[i * 3 + 2], 2.0f * expected[i]) << "pixel " << i;
    }
}

// Regression: with single-precision sums, the 24-million-pixel total of a 0.5 frame
// stalls at 2^23 and the 1 × 1 average comes out near 0.35.
TEST(BoxReduce, WholeFrameAverageOfALargePhotoIsExact)
{
    const ImageSize full{6000, 4000};
    std::vector<int> reads(full.height);
    const RowReader grey = [&](int y, float* rgb) {
        ++reads[y];
        std::fill_n(rgb, full.width * 3, 0.5f);
    };
    // Long edge 1 makes one box of the whole frame (1 × 1), and 3000 makes 3000 × 2000.
    for (const std::uint32_t longEdge : {1u, 3000u}) {
        const ImageSize target = reducedSize(full, longEdge);
        std::vector<int> written(target.height);
        boxReduce(full, grey, target, [&](int y, const float* rgb) {
            ++written[y];
            EXPECT_TRUE(std::all_of(rgb, rgb + target.width * 3, [](float v) { return v == 0.5f; })) << "row " << y << " of " << longEdge;
        });
        EXPECT_TRUE(std::all_of(written.begin(), written.end(), [](int n) { return n == 1; })) << longEdge;
    }
    // The reads vector is shared by both runs, so each row is counted twice.
    EXPECT_TRUE(std::all_of(reads.begin(), reads.end(), [](int n) { return n == 2; })) << "each source row once per size";
}
