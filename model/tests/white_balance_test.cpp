/*
 * Tests whiteBalanceGains, which turns temperature and tint settings into per-channel gains. It
 * also tests solveWhiteBalance, which finds the setting that makes a sampled colour neutral. The
 * gains keep the luminance of a neutral at 1. The solver cases build their samples from the gains
 * themselves, so a solved setting can be checked exactly.
 */
#include "model/white_balance.h"

#include "model/color_math.h"

#include <gtest/gtest.h>

namespace brelo {
namespace {

TEST(WhiteBalanceGains, KnownSettings)
{
    struct Case {
        double temperature, tint;
        WhiteBalanceGains gains;
    };
    const Case cases[] = {
        {100, 0, {1.26324, 0.95700, 0.65076}},
        {0, 100, {1.24792, 0.90128, 1.24792}},
        {-100, 0, {0.68 / 0.955072, 1 / 0.955072, 1.32 / 0.955072}},
    };
    for (const Case& c : cases) {
        const WhiteBalanceGains g = whiteBalanceGains(c.temperature, c.tint);
        EXPECT_NEAR(g.r, c.gains.r, 5e-6) << c.temperature << "/" << c.tint;
        EXPECT_NEAR(g.g, c.gains.g, 5e-6);
        EXPECT_NEAR(g.b, c.gains.b, 5e-6);
    }
    EXPECT_EQ(whiteBalanceGains(0, 0), (WhiteBalanceGains{1, 1, 1}));
}

TEST(WhiteBalanceGains, KeepTheLuminanceOfANeutral)
{
    for (double temperature : {-100.0, -37.0, 0.0, 64.0, 100.0})
        for (double tint : {-100.0, -12.0, 0.0, 81.0, 100.0}) {
            const WhiteBalanceGains g = whiteBalanceGains(temperature, tint);
            // The weights are the Rec. 709 luminance coefficients. The weighted sum of the gains
            // must be 1 for every setting.
            EXPECT_NEAR(0.2126 * g.r + 0.7152 * g.g + 0.0722 * g.b, 1, 1e-12);
        }
}

// The encoded colour whose cast the setting removes exactly.
RGBColor castRemovedBy(int temperature, int tint, double linearGrey)
{
    // Dividing linear grey by each gain and encoding with toGamma gives a colour that these gains
    // turn back into the same grey in all three channels.
    const WhiteBalanceGains g = whiteBalanceGains(temperature, tint);
    return {toGamma(linearGrey / g.r), toGamma(linearGrey / g.g), toGamma(linearGrey / g.b)};
}

TEST(WhiteBalanceSolver, FindsTheSettingThatNeutralises)
{
    struct Case {
        RGBColor sample;
        WhiteBalance expected;
    };
    const Case cases[] = {
        {{0.5, 0.5, 0.5}, {0, 0}},
        {{0.93, 0.93, 0.93}, {0, 0}},
        {{0, 0, 0}, {-100, -100}}, // every error is 0: the first candidate wins
        {castRemovedBy(30, -20, 0.18), {30, -20}},
        {castRemovedBy(30, -20, 0.7), {30, -20}}, // brightness does not change the answer
        {castRemovedBy(-85, 47, 0.4), {-85, 47}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(solveWhiteBalance(c.sample), c.expected)
            << c.sample.r << "," << c.sample.g << "," << c.sample.b;
}

} // namespace
} // namespace brelo
