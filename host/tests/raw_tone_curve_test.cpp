#include "host/raw_tone_curve.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace brelo::host;

TEST(RawToneCurve, ReferenceValuesDirectAndThroughTheTable)
{
    struct Case {
        float x;
        float t;
    };
    for (const Case c : {Case{0.0f, 0.0f}, Case{0.18f, 0.3078f}, Case{0.5f, 0.7064f}, Case{1.0f, 1.0f}, Case{2.0f, 1.3571f}, Case{100.0f, 2.0879f}}) {
        EXPECT_NEAR(toneCurve(c.x), c.t, 1e-4) << "T(" << c.x << ")";
        EXPECT_NEAR(applyToneCurve(c.x), c.t, 1e-4) << "applied at " << c.x;
    }
    EXPECT_EQ(toneCurve(1.0f), 1.0f);
}

TEST(RawToneCurve, NegativesBecomeBlackAndHighlightsStayAboveWhite)
{
    EXPECT_EQ(applyToneCurve(-0.25f), 0.0f);
    EXPECT_EQ(applyToneCurve(-INFINITY), 0.0f);
    EXPECT_GT(applyToneCurve(1.001f), 1.0f);
    EXPECT_LT(applyToneCurve(1e30f), 1.9f / 0.9f + 1e-6f);
}

// The table must reproduce T at its nodes and stay within interpolation error between
// them, rising all the way into the directly evaluated range.
TEST(RawToneCurve, TableFollowsTheCurveAndRises)
{
    for (int i = 0; i <= 4096; i += 97) EXPECT_EQ(applyToneCurve(i / 4096.0f), toneCurve(i / 4096.0f)) << "node " << i;
    float previous = 0.0f;
    for (int k = 1; k <= 200000; ++k) {
        const float v = k / 100000.0f; // 0 to 2, across the switch at 1
        const float applied = applyToneCurve(v);
        ASSERT_NEAR(applied, toneCurve(v), 2e-4) << "at " << v;
        ASSERT_GE(applied, previous) << "at " << v;
        previous = applied;
    }
}
