/*
 * Tests the tone curve table. buildCurveTable turns control points into 1024 samples of a monotone
 * cubic spline, sampleCurveTable reads the table back by linear interpolation, and isIdentityCurve
 * recognises the exact default curve. Entry i holds the output for input i / 1023, matching
 * inputOf. The cases cover the identity shortcuts, flat ends, stable sorting, monotonicity without
 * overshoot, carried tangent limits, clamping and the sampler's bounds.
 */
#include "model/tone_curve.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace brelo {
namespace {

using Points = std::vector<CurvePoint>;

// Gives the input for table entry i, since the entries cover 0..1 in 1023 steps.
double inputOf(int i) { return i / 1023.0; }

void expectIdentityRamp(const CurveTable& table)
{
    for (int i = 0; i < kCurveTableSize; ++i) ASSERT_NEAR(table[i], inputOf(i), 1e-6) << i;
}

TEST(CurveTable, FewerThanTwoPointsAndTheDiagonalGiveTheRamp)
{
    expectIdentityRamp(buildCurveTable(Points{}));
    // A single point is below the two-point minimum, so it yields the ramp. The diagonal gives
    // tangents of 1 at both ends, so the cubic reduces to y = x.
    expectIdentityRamp(buildCurveTable(Points{{0.3, 0.9}}));
    expectIdentityRamp(buildCurveTable(Points{{0, 0}, {1, 1}}));
}

TEST(CurveTable, FlatOutsideTheEndPoints)
{
    const CurveTable table = buildCurveTable(Points{{0.2, 0.3}, {0.8, 0.9}});
    for (int i = 0; i < kCurveTableSize; ++i) {
        if (inputOf(i) <= 0.2) {
            // Samples at or to the left of the first point take its y exactly, so exact float
            // equality holds.
            EXPECT_EQ(table[i], 0.3f) << i;
        } else if (inputOf(i) >= 0.8) {
            EXPECT_EQ(table[i], 0.9f) << i;
        }
    }
}

TEST(CurveTable, SortsStablyByX)
{
    // Equal x keep their list order: 0.2 before 0.8 at x = 0.5.
    const Points sorted{{0, 0}, {0.5, 0.2}, {0.5, 0.8}, {1, 1}};
    // Stable sorting keeps (0.5, 0.2) ahead of (0.5, 0.8) in both lists, so the tables match. The
    // zero-width segment between those two points uses the minimum span instead of dividing by
    // zero.
    const Points shuffled{{1, 1}, {0.5, 0.2}, {0, 0}, {0.5, 0.8}};
    EXPECT_EQ(buildCurveTable(shuffled), buildCurveTable(sorted));

    const Points descending{{1, 0.7}, {0.6, 0.6}, {0.3, 0.1}, {0, 0.05}};
    Points ascending = descending;
    std::reverse(ascending.begin(), ascending.end());
    // Once the list is sorted, the input order of the points does not matter.
    EXPECT_EQ(buildCurveTable(descending), buildCurveTable(ascending));
}

TEST(CurveTable, MonotonePointsGiveAMonotoneTableWithoutOvershoot)
{
    // Steep then shallow: an unlimited cubic overshoots 0.85 after the third point.
    const Points points{{0, 0}, {0.2, 0.1}, {0.25, 0.8}, {0.3, 0.85}, {1, 1}};
    const CurveTable table = buildCurveTable(points);
    // Each entry must be no smaller than the one before it.
    for (int i = 0; i + 1 < kCurveTableSize; ++i) ASSERT_LE(table[i], table[i + 1]) << i;
    for (std::size_t k = 0; k + 1 < points.size(); ++k) {
        for (int i = 0; i < kCurveTableSize; ++i) {
            // Within each segment, the values must stay between the y values of the segment's two
            // end points.
            if (inputOf(i) < points[k].x || inputOf(i) > points[k + 1].x) continue;
            EXPECT_GE(table[i], float(points[k].y) - 1e-6f) << i;
            EXPECT_LE(table[i], float(points[k + 1].y) + 1e-6f) << i;
        }
    }
}

TEST(CurveTable, LimitedTangentsCarryIntoTheNextSegment)
{
    // Reference values of the same curve; limiting each segment from the unlimited
    // tangents instead of the carried ones moves the entries from 257 on.
    const CurveTable table = buildCurveTable(Points{{0, 0}, {0.2, 0.1}, {0.25, 0.8}, {0.3, 0.85}, {1, 1}});
    struct Entry {
        int index;
        float value;
    };
    const Entry entries[] = {{100, 0.0143993f}, {210, 0.1265869f}, {240, 0.6246235f}, {260, 0.8113457f},
                             {280, 0.8412326f}, {300, 0.8486476f}, {450, 0.8824629f}, {700, 0.9345136f},
                             {900, 0.9747106f}};
    for (const Entry& e : entries) EXPECT_NEAR(table[e.index], e.value, 2e-7) << e.index;
}

TEST(CurveTable, FlatSegmentStaysFlatAndOutputIsClamped)
{
    // The middle segment has zero rise, so both of its tangents are set to zero and the cubic
    // stays at 0.5.
    const CurveTable plateau = buildCurveTable(Points{{0, 0}, {0.3, 0.5}, {0.6, 0.5}, {1, 1}});
    for (int i = 0; i < kCurveTableSize; ++i) {
        if (inputOf(i) >= 0.3 && inputOf(i) <= 0.6) {
            EXPECT_FLOAT_EQ(plateau[i], 0.5f) << i;
        }
    }

    // Two points give equal tangents of 2, well inside the limit. The curve is therefore the
    // straight line y = 2x - 0.5, clamped to 0..1 at the ends.
    const CurveTable steep = buildCurveTable(Points{{0, -0.5}, {1, 1.5}});
    EXPECT_EQ(steep.front(), 0.0f);
    EXPECT_EQ(steep.back(), 1.0f);
    for (float v : steep) ASSERT_TRUE(v >= 0 && v <= 1);
    // At i = 512, x is about 0.50049 and the line gives about 0.50098, which is inside 0..1 and so
    // unclamped.
    EXPECT_NEAR(steep[512], 0.5 + 2 * (inputOf(512) - 0.5), 1e-6);
}

TEST(CurveTable, Sampling)
{
    CurveTable table;
    for (int i = 0; i < kCurveTableSize; ++i) table[i] = float(i);
    // x = 0.5 gives position 511.5, so the result lies halfway between entries 511 and 512.
    EXPECT_DOUBLE_EQ(sampleCurveTable(table, 0.5), 511.5);
    // x = 1 lands on the last entry, which is returned directly. Inputs of 1.5 and -1 are clamped
    // to the ends first.
    EXPECT_DOUBLE_EQ(sampleCurveTable(table, 1), 1023);
    EXPECT_DOUBLE_EQ(sampleCurveTable(table, 1.5), 1023);
    EXPECT_DOUBLE_EQ(sampleCurveTable(table, -1), 0);
    // A position of 100.25 interpolates a quarter of the way from entry 100 to entry 101.
    EXPECT_NEAR(sampleCurveTable(table, 100.25 / 1023), 100.25, 1e-9);
}

TEST(CurveTable, IdentityCurveIsExactlyTheTwoEndPointsInOrder)
{
    struct Case {
        Points points;
        bool identity;
    };
    const Case cases[] = {
        {{{0, 0}, {1, 1}}, true},
        {{{1, 1}, {0, 0}}, false},
        {{{0, 0}, {0.5, 0.5}, {1, 1}}, false},
        {{{0, 0}, {1, 0.999999}}, false},
        {{}, false},
    };
    // Only the exact points (0,0) and (1,1), in that order, count as the identity. Reversed order,
    // an extra point, a near value or an empty list all fail.
    for (const Case& c : cases) EXPECT_EQ(isIdentityCurve(c.points), c.identity) << c.points.size();
}

} // namespace
} // namespace brelo
