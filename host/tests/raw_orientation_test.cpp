/*
 * Checks that orientedWalk turns a 3 × 2 source upright for each EXIF orientation from 1 to 8, and
 * that it treats 0 and 9 as normal. The walk gives the upright size plus a start index and a
 * column step and row step into the source. orient follows those steps row by row, and the test
 * compares the result with the expected upright pixels.
 */
#include "host/raw_orientation.h"

#include <gtest/gtest.h>

#include <vector>

using namespace brelo::host;

namespace {

// The upright size and pixels that a walk produced; the defaulted equality lets EXPECT_EQ compare
// all three at once.
struct Oriented {
    int width;
    int height;
    std::vector<int> pixels;

    bool operator==(const Oriented&) const = default;
};

// The 3 × 2 source   0 1 2
//                    3 4 5   walked upright.
Oriented orient(int exifOrientation)
{
    const std::vector<int> source = {0, 1, 2, 3, 4, 5};
    const OrientedWalk walk = orientedWalk(exifOrientation, 3, 2);
    Oriented out{walk.width, walk.height, {}};
    for (int r = 0; r < walk.height; ++r) {
        // Each output pixel reads source[start + c × colStep + r × rowStep]. The orientation 6 row
        // below matches start 3, colStep −3 and rowStep 1, so the first output row reads 3 and
        // then 0.
        for (int c = 0; c < walk.width; ++c) out.pixels.push_back(source[walk.start + c * walk.colStep + r * walk.rowStep]);
    }
    return out;
}

} // namespace

TEST(RawOrientation, EveryExifOrientationComesOutUpright)
{
    struct Case {
        int orientation;
        Oriented expected;
    };
    const Case cases[] = {
        {1, {3, 2, {0, 1, 2, 3, 4, 5}}},
        {2, {3, 2, {2, 1, 0, 5, 4, 3}}},
        {3, {3, 2, {5, 4, 3, 2, 1, 0}}},
        {4, {3, 2, {3, 4, 5, 0, 1, 2}}},
        {5, {2, 3, {0, 3, 1, 4, 2, 5}}},
        {6, {2, 3, {3, 0, 4, 1, 5, 2}}}, // turned clockwise: the left column, bottom up, on top
        {7, {2, 3, {5, 2, 4, 1, 3, 0}}},
        {8, {2, 3, {2, 5, 1, 4, 0, 3}}}, // turned counter-clockwise
        {0, {3, 2, {0, 1, 2, 3, 4, 5}}}, // unknown values count as normal
        {9, {3, 2, {0, 1, 2, 3, 4, 5}}},
    };
    for (const Case& c : cases) EXPECT_EQ(orient(c.orientation), c.expected) << "orientation " << c.orientation;
}
