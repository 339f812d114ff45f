/*
 * Table-driven gtest checks for the colour math helpers: clamping and interpolation, sRGB transfer
 * functions, luma weights, and HSL, HSV and YCbCr conversions. The same file covers signed hue
 * differences, hex and rgb() text formatting and parsing, and the format of generated ids. Most
 * tests pair a conversion with its inverse, so any drift in either direction fails.
 */
#include "model/color_math.h"
#include "model/color_text.h"
#include "model/ids.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>

namespace brelo {
namespace {

constexpr double kTol = 1e-9;

void expectColorNear(const RGBColor& actual, const RGBColor& expected, double tol = kTol)
{
    EXPECT_NEAR(actual.r, expected.r, tol);
    EXPECT_NEAR(actual.g, expected.g, tol);
    EXPECT_NEAR(actual.b, expected.b, tol);
}

TEST(ScalarHelpers, ClampMixSmoothstep)
{
    // Without bounds, clamp uses 0..1. A NaN input passes through as NaN.
    EXPECT_EQ(clamp(-0.5), 0);
    EXPECT_EQ(clamp(1.5), 1);
    EXPECT_EQ(clamp(0.25), 0.25);
    EXPECT_EQ(clamp(7, -2, 5), 5);
    EXPECT_TRUE(std::isnan(clamp(std::numeric_limits<double>::quiet_NaN())));

    EXPECT_DOUBLE_EQ(mix(2, 6, 0.25), 3);
    EXPECT_DOUBLE_EQ(smoothstep(0.2, 0.4, 0.1), 0);
    // With t = (0.3 − 0.2) / 0.2 = 0.5, the result is t²(3 − 2t) = 0.25 · 2 = 0.5.
    EXPECT_DOUBLE_EQ(smoothstep(0.2, 0.4, 0.3), 0.5);
    EXPECT_DOUBLE_EQ(smoothstep(0.2, 0.4, 0.9), 1);
    // With t = 0.25, the result is 0.0625 · 2.5 = 0.15625.
    EXPECT_DOUBLE_EQ(smoothstep(0, 1, 0.25), 0.15625);
}

TEST(TransferFunctions, BranchesAndLimits)
{
    struct Case {
        double in, linear;
    };
    const Case cases[] = {
        {0, 0},
        {0.04045, 0.04045 / 12.92}, // the threshold itself is on the linear branch
        {-0.1, -0.1 / 12.92},       // no clamping of negatives
        {0.5, 0.214041140482232},
        {1, 1},
    };
    for (const Case& c : cases) EXPECT_NEAR(toLinear(c.in), c.linear, 1e-12) << c.in;

    // toGamma clamps negative values to 0 but lets values above 1 pass through.
    EXPECT_EQ(toGamma(-0.1), 0);
    // 0.0031308 is still on the linear branch, so the result is exactly 12.92 times the input.
    EXPECT_DOUBLE_EQ(toGamma(0.0031308), 12.92 * 0.0031308);
    EXPECT_NEAR(toGamma(2), 1.055 * std::pow(2, 1 / 2.4) - 0.055, 1e-12); // no clamping above 1
    for (double v : {0.01, 0.2, 0.5, 0.8, 1.0}) EXPECT_NEAR(toGamma(toLinear(v)), v, 1e-12) << v;
}

TEST(Luma, Rec601Weights)
{
    // The three weights sum to 1, so white has luma 1.
    EXPECT_DOUBLE_EQ(luma(1, 0, 0), 0.299);
    EXPECT_DOUBLE_EQ(luma(0, 1, 0), 0.587);
    EXPECT_DOUBLE_EQ(luma(0, 0, 1), 0.114);
    EXPECT_NEAR(luma(1, 1, 1), 1, 1e-15);
}

TEST(Hsl, FromRgb)
{
    struct Case {
        RGBColor rgb;
        Hsl hsl;
    };
    // Worked case {0.2, 0.4, 0.6}: max 0.6, min 0.2, l 0.4, d 0.4, s = d / (max + min) = 0.5. Blue
    // is the max, so the hue is ((r − g) / d + 4) · 60 = 210.
    const Case cases[] = {
        {{1, 0, 0}, {0, 1, 0.5}},
        {{0, 0, 1}, {240, 1, 0.5}},
        {{1, 0, 0.5}, {330, 1, 0.5}},      // red is max and g < b: the sector wraps by 6
        {{0, 1, 0}, {120, 1, 0.5}},
        {{0.2, 0.4, 0.6}, {210, 0.5, 0.4}},
        {{0.9, 0.7, 0.5}, {30, 2.0 / 3, 0.7}}, // lightness above one half
        {{0.3, 0.3, 0.3}, {0, 0, 0.3}},
        {{1, 1, 0}, {60, 1, 0.5}},         // red and green tie: red wins
    };
    for (const Case& c : cases) {
        const Hsl hsl = rgbToHsl(c.rgb.r, c.rgb.g, c.rgb.b);
        EXPECT_NEAR(hsl.h, c.hsl.h, kTol) << c.rgb.r << "," << c.rgb.g << "," << c.rgb.b;
        EXPECT_NEAR(hsl.s, c.hsl.s, kTol);
        EXPECT_NEAR(hsl.l, c.hsl.l, kTol);
        // Converting back checks the inverse on the same cases.
        expectColorNear(hslToRgb(hsl.h, hsl.s, hsl.l), c.rgb);
    }
}

TEST(Hsl, ToRgbWrapsHueAndHandlesGrey)
{
    // The hue is reduced modulo 360 in both directions.
    expectColorNear(hslToRgb(-30, 0.8, 0.4), hslToRgb(330, 0.8, 0.4));
    expectColorNear(hslToRgb(480, 0.8, 0.4), hslToRgb(120, 0.8, 0.4));
    // With l 0.25 and s 1, q = l(1 + s) = 0.5 and p = 2l − q = 0, which gives pure green at half
    // strength.
    expectColorNear(hslToRgb(120, 1, 0.25), {0, 0.5, 0});
    for (double hue : {0.0, 95.0, 270.0}) expectColorNear(hslToRgb(hue, 0, 0.37), {0.37, 0.37, 0.37});
}

TEST(YCbCr, RoundTripsAndNeutralsHaveNoChroma)
{
    const RGBColor colors[] = {{0, 0, 0}, {1, 1, 1}, {0.8, 0.2, 0.1}, {0.05, 0.6, 0.95}, {0.5, 0.5, 0.2}};
    for (const RGBColor& c : colors) {
        const YCbCr ycc = toYCbCr(c.r, c.g, c.b);
        expectColorNear(fromYCbCr(ycc.y, ycc.cb, ycc.cr), c, 1e-12);
    }
    const YCbCr grey = toYCbCr(0.4, 0.4, 0.4);
    EXPECT_NEAR(grey.y, 0.4, 1e-15);
    EXPECT_NEAR(grey.cb, 0, 1e-15);
    EXPECT_NEAR(grey.cr, 0, 1e-15);
    // For pure blue, Y = 0.114 and Cb = (B − Y) · 0.564.
    EXPECT_NEAR(toYCbCr(0, 0, 1).cb, (1 - 0.114) * 0.564, 1e-15);
}

TEST(Hsv, SectorsAndHueWrap)
{
    struct Case {
        double h, s, v;
        RGBColor rgb;
    };
    // Hues of −60 and 720 wrap to 300 and 0. For s 0.5 and v 0.8, the minimum channel is v(1 − s)
    // = 0.4.
    const Case cases[] = {
        {0, 1, 1, {1, 0, 0}},     {30, 1, 1, {1, 0.5, 0}},   {120, 1, 1, {0, 1, 0}},
        {180, 1, 1, {0, 1, 1}},   {240, 1, 1, {0, 0, 1}},    {300, 1, 1, {1, 0, 1}},
        {-60, 1, 1, {1, 0, 1}},   {720, 1, 1, {1, 0, 0}},    {0, 0.5, 0.8, {0.8, 0.4, 0.4}},
        {200, 0, 0.3, {0.3, 0.3, 0.3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.h);
        expectColorNear(hsvToRgb(c.h, c.s, c.v), c.rgb);
    }
}

TEST(AngleDiff, ResultInHalfOpenRange)
{
    struct Case {
        double a, b, diff;
    };
    // angleDiff returns a − b folded into (−180, 180]. A gap of exactly 180 stays positive either
    // way, 190 becomes −170, and a tiny negative value rounds to 0.
    const Case cases[] = {
        {10, 350, 20}, {350, 10, -20}, {180, 0, 180}, {0, 180, 180}, {190, 0, -170}, {720, 0, 0}, {-1e-14, 0, 0},
    };
    for (const Case& c : cases) EXPECT_NEAR(angleDiff(c.a, c.b), c.diff, 1e-9) << c.a << " - " << c.b;
}

TEST(ColorText, Hex)
{
    // Channels are clamped to 0..1 and multiplied by 255, then floored. So 0.999 gives 254.745,
    // which floors to FE.
    EXPECT_EQ(colorToHex({1, 0.5, 0}), "#FF7F00"); // 127.5 floors to 7F
    EXPECT_EQ(colorToHex({1.2, -0.1, 0.999}), "#FF00FE");
    // Every grey level v · 0x010101 survives the trip out to hex and back.
    for (std::uint32_t v = 0; v < 256; ++v) // the floor never loses a channel level
        EXPECT_EQ(colorFromHex(colorToHex(colorFromInt(v * 0x010101))), colorFromInt(v * 0x010101)) << v;

    struct Case {
        const char* text;
        std::uint32_t value;
    };
    // A leading '#' is optional and digits are case-insensitive. Reading stops at the first
    // non-hex character. With seven digits, only the last six are kept. Text with no digits yields
    // black.
    const Case cases[] = {
        {"#FF8000", 0xFF8000}, {"ff8000", 0xFF8000}, {"#12zz", 0x12},   {"#c0ffee and more", 0xC0FFEE},
        {"#1234567", 0x234567}, {"xyz", 0},           {"", 0},           {"#", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(colorFromHex(c.text), colorFromInt(c.value)) << c.text;
    expectColorNear(colorFromInt(0xFF8000), {1, 128 / 255.0, 0}, 0);
}

TEST(ColorText, RgbTexts)
{
    // Values are scaled by 255 and rounded half upward, so 127.5 gives 128 and −25.5 gives −25.
    EXPECT_EQ(colorToRGBText({1, 0.5, 0}), "rgb(255, 128, 0)");  // halves round upward
    EXPECT_EQ(colorToRGBText({1.2, -0.1, 0}), "rgb(306, -25, 0)"); // not clamped; −25.5 → −25
    EXPECT_EQ(grayText(0.5), "rgb(128, 128, 128)");
    // With the default saturation and lightness arguments, hue 0 gives rgb(230, 133, 133). The hue
    // wraps as in hslToRgb.
    EXPECT_EQ(hueSwatchText(0), "rgb(230, 133, 133)");
    EXPECT_EQ(hueSwatchText(-120), hueSwatchText(240));
    EXPECT_EQ(hueSwatchText(120, 1, 1), "rgb(0, 255, 0)");
}

TEST(NewID, CanonicalVersion4AndUnique)
{
    std::set<std::string> seen;
    // Checks 500 ids: 36 characters, lowercase hex, dashes at 8, 13, 18 and 23. The version digit
    // at 14 must be 4 and the variant digit at 19 one of 8, 9, a or b. No id may repeat.
    for (int i = 0; i < 500; ++i) {
        const std::string id = newID();
        ASSERT_EQ(id.size(), 36u);
        for (std::size_t k = 0; k < id.size(); ++k) {
            if (k == 8 || k == 13 || k == 18 || k == 23)
                EXPECT_EQ(id[k], '-') << id;
            else
                EXPECT_TRUE(std::isxdigit(static_cast<unsigned char>(id[k])) && !std::isupper(id[k])) << id;
        }
        EXPECT_EQ(id[14], '4') << id;
        EXPECT_NE(std::string("89ab").find(id[19]), std::string::npos) << id;
        seen.insert(id);
    }
    EXPECT_EQ(seen.size(), 500u);
}

} // namespace
} // namespace brelo
