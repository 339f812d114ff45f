#include "render_test_support.h"

#include "model/color_math.h"
#include "model/white_balance.h"
#include "render/basic_tone.h"

#include <algorithm>
#include <cmath>

namespace brelo::test {
namespace {

// GPU against the double-precision reference on the palette, in 8-bit steps. The
// budget: half a step for rounding to 8 bits; llvmpipe's approximate sRGB decode of
// the source (up to 0.0012 linear, 2.5 % in the darks) and two half-float targets
// (2^-11 relative each) stay near a third of a step on the encoded scale, and an edit
// may double that by the slope of its curve (contrast +100 reaches 2.2 at the
// pivot). Measured worst case: 1.2 steps.
constexpr double kPaletteSteps = 1.5;

struct PaletteCase {
    const char* name;
    std::function<void(BasicSettings&)> edit;
};

// The palette's colours are the points of a 16-point lattice in the same order, so
// the LUT bake computes them through the per-pixel passes alone.
Bitmap bakedPalette(const EditState& state)
{
    const std::vector<float> lattice = sharedRenderer().buildLUT(state, 16);
    Bitmap image(64, 64);
    for (std::size_t i = 0; i < lattice.size(); ++i)
        image.pixels[i] = std::uint8_t(std::lround(std::clamp(lattice[i], 0.0f, 1.0f) * 255));
    return image;
}

class PaletteAgreesWithReference : public ::testing::TestWithParam<PaletteCase> {};

TEST_P(PaletteAgreesWithReference, WithinTolerance)
{
    Renderer& renderer = sharedRenderer();
    const Bitmap source = paletteImage();
    const SourceTexture tex = renderer.upload(source);
    const EditState state = editBasic(GetParam().edit);
    // Positive dehaze also adds local contrast, a neighbourhood pass, which the bake
    // leaves out.
    const Bitmap out = state.basic->dehaze > 0 ? bakedPalette(state) : renderer.renderBitmap(tex, state, wholeImage(64, 64));
    renderer.dispose(tex);
    // A dull colour's hue is ill-conditioned: float rounding may put it across a
    // skin-tone boundary of vibrance, so either side within 1° is accepted.
    const double steps = maxStepsFromReference(source, out, [&](const Rgb& c) {
        return std::vector<Rgb>{developPixel(c, *state.basic), developPixel(c, *state.basic, 1),
                                developPixel(c, *state.basic, -1)};
    });
    EXPECT_LE(steps, kPaletteSteps);
}

INSTANTIATE_TEST_SUITE_P(
    BasicSettings, PaletteAgreesWithReference,
    ::testing::Values(PaletteCase{"Unedited", [](BasicSettings&) {}},
                      PaletteCase{"ExposurePlus1", [](BasicSettings& b) { b.exposure = 1; }},
                      PaletteCase{"Temperature100", [](BasicSettings& b) { b.temperature = 100; }},
                      PaletteCase{"TintMinus60", [](BasicSettings& b) { b.tint = -60; }},
                      PaletteCase{"ContrastPlus100", [](BasicSettings& b) { b.contrast = 100; }},
                      PaletteCase{"ContrastMinus100", [](BasicSettings& b) { b.contrast = -100; }},
                      PaletteCase{"WhitesBlacksHighlights",
                                  [](BasicSettings& b) {
                                      b.whites = 60;
                                      b.blacks = -70;
                                      b.highlights = 80;
                                  }},
                      PaletteCase{"VibrancePlus100", [](BasicSettings& b) { b.vibrance = 100; }},
                      PaletteCase{"VibranceMinus100", [](BasicSettings& b) { b.vibrance = -100; }},
                      PaletteCase{"SaturationMinus100", [](BasicSettings& b) { b.saturation = -100; }},
                      PaletteCase{"SaturationPlus60", [](BasicSettings& b) { b.saturation = 60; }},
                      PaletteCase{"DehazePlus100", [](BasicSettings& b) { b.dehaze = 100; }},
                      PaletteCase{"DehazeMinus100", [](BasicSettings& b) { b.dehaze = -100; }},
                      PaletteCase{"ShadowTintPlus100", [](BasicSettings& b) { b.shadowTint = 100; }},
                      PaletteCase{"Calibration",
                                  [](BasicSettings& b) {
                                      b.redHue = 60;
                                      b.redSaturation = -100;
                                      b.greenHue = -40;
                                      b.blueHue = 100;
                                      b.blueSaturation = -30;
                                  }},
                      PaletteCase{"Everything",
                                  [](BasicSettings& b) {
                                      b.exposure = 0.4;
                                      b.temperature = -30;
                                      b.contrast = 40;
                                      b.whites = -20;
                                      b.blacks = 30;
                                      b.dehaze = 30;
                                      b.vibrance = 50;
                                      b.saturation = -20;
                                      b.shadowTint = -50;
                                      b.greenSaturation = -60;
                                  }}),
    [](const ::testing::TestParamInfo<PaletteCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace brelo::test

namespace brelo::test {
namespace {

// Linear light of a 16-bit rendered sample.
double linearAt(const Samples16& image, int x, int channel)
{
    return toLinear(image.samples[std::size_t(x) * 4 + std::size_t(channel)] / 65535.0);
}

Samples16 render16(const Bitmap& source, const EditState& state)
{
    Renderer& renderer = sharedRenderer();
    const SourceTexture tex = renderer.upload(source);
    auto out = renderer.renderPixels(tex, state, wholeImage(source.width, source.height), 16);
    renderer.dispose(tex);
    return std::get<Samples16>(out);
}

// A row of greys 0, 8, 16, … 248.
Bitmap greyRamp()
{
    Bitmap image(32, 1);
    for (int x = 0; x < 32; ++x) {
        std::uint8_t* p = image.pixel(x, 0);
        p[0] = p[1] = p[2] = std::uint8_t(x * 8);
        p[3] = 255;
    }
    return image;
}

TEST(DevelopShading, ExposureScalesLinearLightByPowersOfTwo)
{
    const Bitmap ramp = greyRamp();
    const Samples16 base = render16(ramp, EditState{});
    for (double stops : {1.0, -1.0}) {
        const Samples16 out = render16(ramp, editBasic([&](BasicSettings& b) { b.exposure = stops; }));
        const double factor = std::pow(2.0, stops);
        for (int x = 0; x < 32; ++x) {
            const double expected = linearAt(base, x, 1) * factor;
            if (expected > 1) continue; // clipped by the output
            EXPECT_NEAR(linearAt(out, x, 1), expected, 1e-4 + expected * 2e-3) << "stops " << stops << ", x " << x;
        }
    }
}

struct GainsCase {
    double temperature;
    double tint;
    WhiteBalanceGains expected;
};

class WhiteBalanceGainsOnGpu : public ::testing::TestWithParam<GainsCase> {};

TEST_P(WhiteBalanceGainsOnGpu, MultiplyLinearLight)
{
    const Bitmap grey = solidImage(1, 1, 100, 100, 100);
    const Samples16 base = render16(grey, EditState{});
    const GainsCase& c = GetParam();
    const Samples16 out = render16(grey, editBasic([&](BasicSettings& b) {
        b.temperature = c.temperature;
        b.tint = c.tint;
    }));
    const double gains[3] = {c.expected.r, c.expected.g, c.expected.b};
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(linearAt(out, 0, k) / linearAt(base, 0, k), gains[k], 2e-3) << k;
}

INSTANTIATE_TEST_SUITE_P(Settings, WhiteBalanceGainsOnGpu,
                         ::testing::Values(GainsCase{0, 0, {1, 1, 1}},
                                           GainsCase{100, 0, {1.26324, 0.95700, 0.65076}},
                                           GainsCase{0, 100, {1.24792, 0.90128, 1.24792}}));

TEST(DevelopShading, NeutralWhiteBalanceLeavesTheRenderBitIdentical)
{
    const Bitmap source = paletteImage();
    // A non-idle basic tone pass forces the same pass list in both renders.
    const Samples16 a = render16(source, editBasic([](BasicSettings& b) { b.contrast = 10; }));
    const Samples16 b = render16(source, editBasic([](BasicSettings& s) {
        s.contrast = 10;
        s.temperature = 0;
        s.tint = -0.0;
    }));
    EXPECT_EQ(a.samples, b.samples);
}

// Chroma gain of vibrance for one colour: how far its distance from the luma grew.
double chromaGain(const Bitmap& source, const Samples16& out, int x)
{
    const Rgb c = encodedAt(source, x, 0);
    const double l = luma(c[0], c[1], c[2]);
    const double r = out.samples[std::size_t(x) * 4] / 65535.0;
    return (r - l) / (c[0] - l) - 1;
}

TEST(DevelopShading, VibranceBoostsSkinTonesHalfAsMuch)
{
    // An orange of hue 30° and a blue of hue 210° with the same chroma.
    Bitmap source(2, 1);
    const std::uint8_t colours[2][4] = {{204, 128, 51, 255}, {51, 128, 204, 255}};
    std::copy(&colours[0][0], &colours[0][0] + 8, source.pixels.begin());
    const Samples16 out = render16(source, editBasic([](BasicSettings& b) { b.vibrance = 100; }));
    EXPECT_NEAR(chromaGain(source, out, 0) / chromaGain(source, out, 1), 0.5, 0.03);
}

TEST(DevelopShading, SaturationAtOrBelowMinus100GivesRec601Grey)
{
    const Bitmap source = paletteImage();
    for (double saturation : {-100.0, -150.0}) {
        const Samples16 out = render16(source, editBasic([&](BasicSettings& b) { b.saturation = saturation; }));
        for (int i = 0; i < 64 * 64; ++i) {
            const Rgb c = encodedAt(source, i % 64, i / 64);
            const std::uint16_t* p = out.samples.data() + std::size_t(i) * 4;
            ASSERT_EQ(p[0], p[1]);
            ASSERT_EQ(p[1], p[2]);
            ASSERT_NEAR(p[0] / 65535.0, luma(c[0], c[1], c[2]), 2e-3) << i;
        }
    }
}

// Dark grey dots (0.2 encoded) on a black left half and a white right half.
Bitmap dotsOnBlackAndWhite()
{
    Bitmap image(256, 256);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            std::uint8_t* p = image.pixel(x, y);
            const std::uint8_t v = x < 128 ? 0 : 255;
            p[0] = p[1] = p[2] = v;
            p[3] = 255;
        }
    for (int x : {64, 192}) {
        std::uint8_t* p = image.pixel(x, 128);
        p[0] = p[1] = p[2] = 51;
    }
    return image;
}

TEST(DevelopShading, ShadowsLiftDarkNeighbourhoodsOnly)
{
    Renderer& renderer = sharedRenderer();
    const Bitmap source = dotsOnBlackAndWhite();
    const SourceTexture tex = renderer.upload(source);
    const Bitmap out = renderer.renderBitmap(tex, editBasic([](BasicSettings& b) { b.shadows = 100; }),
                                             wholeImage(256, 256));
    renderer.dispose(tex);
    EXPECT_EQ(renderer.lastPasses(), (std::vector<std::string>{"input", "blur", "blur", "hs", "output"}));
    const double y = 0.2;
    // The dot's own light reaches its blurred neighbourhood at 1/(2πσ²) with σ = 2,
    // which lowers the lift by well under one step.
    EXPECT_NEAR(encodedAt(out, 64, 128)[1] * 255, std::pow(y, 1 / 2.6) * 255, 1.5);
    EXPECT_NEAR(encodedAt(out, 192, 128)[1] * 255, 51, 1.0);
    // Both agree with the tone-recovery formula for a black and a white neighbourhood.
    EXPECT_NEAR(encodedAt(out, 64, 128)[0], toneRecoveryPixel({y, y, y}, 0, 1, 1)[0], 1.5 / 255);
    EXPECT_NEAR(encodedAt(out, 192, 128)[0], toneRecoveryPixel({y, y, y}, 1, 1, 1)[0], 1.0 / 255);
}

TEST(DevelopShading, NegativeHighlightsRunToneRecoveryPositiveOnesTheBasicTonePass)
{
    Renderer& renderer = sharedRenderer();
    const SourceTexture tex = renderer.upload(solidImage(8, 8, 230, 230, 230));
    const Bitmap darker = renderer.renderBitmap(tex, editBasic([](BasicSettings& b) { b.highlights = -40; }),
                                                wholeImage(8, 8));
    EXPECT_EQ(renderer.lastPasses(), (std::vector<std::string>{"input", "blur", "blur", "hs", "output"}));
    // A bright neighbourhood: the highlight weight is smoothstep(0.4, 1, y).
    const double y = 230 / 255.0;
    EXPECT_NEAR(encodedAt(darker, 4, 4)[1], toneRecoveryPixel({y, y, y}, y, 0, 0.6)[1], 1.0 / 255);
    renderer.renderBitmap(tex, editBasic([](BasicSettings& b) { b.highlights = 40; }), wholeImage(8, 8));
    EXPECT_EQ(renderer.lastPasses(), (std::vector<std::string>{"input", "layer", "output"}));
    renderer.dispose(tex);
}

struct UniformsCase {
    const char* name;
    std::function<void(BasicSettings&)> edit;
    std::vector<std::pair<int, float>> slots; // expected u_p values
};

class BasicToneUniforms : public ::testing::TestWithParam<UniformsCase> {};

TEST_P(BasicToneUniforms, FillTheSlots)
{
    BasicSettings basic;
    GetParam().edit(basic);
    const LayerUniforms u = basicToneUniforms(basic);
    EXPECT_EQ(u.kind, 100);
    EXPECT_EQ(u.opacity, 1.0f);
    EXPECT_EQ(u.blend, 0);
    EXPECT_EQ(u.flags, 0);
    for (auto [slot, value] : GetParam().slots) EXPECT_NEAR(u.p[std::size_t(slot)], value, 1e-6) << "slot " << slot;
}

INSTANTIATE_TEST_SUITE_P(
    Settings, BasicToneUniforms,
    ::testing::Values(
        UniformsCase{"HighlightsPlus40", [](BasicSettings& b) { b.highlights = 40; }, {{1, 0.4f}}},
        UniformsCase{"HighlightsMinus40", [](BasicSettings& b) { b.highlights = -40; }, {{1, 0.0f}}},
        UniformsCase{"DehazeShares",
                     [](BasicSettings& b) {
                         b.contrast = 100;
                         b.dehaze = 100;
                         b.blacks = 10;
                         b.saturation = -10;
                     },
                     {{0, 1.35f}, {3, -0.2f}, {4, 1.0f}, {6, 0.15f}}},
        UniformsCase{"NegativeDehazeHasNoShare",
                     [](BasicSettings& b) {
                         b.contrast = -100;
                         b.dehaze = -100;
                     },
                     {{0, -1.0f}, {3, 0.0f}, {4, -1.0f}, {6, 0.0f}}},
        UniformsCase{"ContrastBelowClampWithDehaze",
                     [](BasicSettings& b) {
                         b.contrast = -100;
                         b.dehaze = 100;
                     },
                     {{0, -0.65f}}},
        UniformsCase{"ContrastClampedAt1_5", [](BasicSettings& b) {
                         b.contrast = 150;
                         b.dehaze = 100;
                     },
                     {{0, 1.5f}}},
        // Positive saturation keeps a primary fully saturated: the identity matrix.
        UniformsCase{"RedSaturationPlus50",
                     [](BasicSettings& b) { b.redSaturation = 50; },
                     {{8, 1}, {9, 1}, {10, 0}, {11, 0}, {12, 0}, {13, 1}, {14, 0}, {15, 0}, {16, 0}, {17, 1}}},
        // Turning red by +30° gives (1, 0.5, 0): its green share moves into row 1,
        // whose sum is then 1.5.
        UniformsCase{"RedHuePlus100",
                     [](BasicSettings& b) { b.redHue = 100; },
                     {{8, 1}, {9, 1}, {10, 0}, {11, 0}, {12, 1 / 3.0f}, {13, 2 / 3.0f}, {14, 0}, {17, 1}}}),
    [](const ::testing::TestParamInfo<UniformsCase>& info) { return std::string(info.param.name); });

TEST(DevelopShading, IdleTestSkipsOnlyWhenNoBasicToneSettingIsActive)
{
    const auto idle = [](const std::function<void(BasicSettings&)>& edit) {
        BasicSettings b;
        edit(b);
        return basicToneIsIdle(b);
    };
    EXPECT_TRUE(idle([](BasicSettings&) {}));
    EXPECT_TRUE(idle([](BasicSettings& b) {
        b.exposure = 2;
        b.temperature = 40;
        b.shadows = 50;
        b.highlights = -50;
        b.clarity = 30;
        b.vignette = 20;
    }));
    EXPECT_FALSE(idle([](BasicSettings& b) { b.highlights = 1; }));
    EXPECT_FALSE(idle([](BasicSettings& b) { b.blueHue = -5; }));
    EXPECT_FALSE(idle([](BasicSettings& b) { b.shadowTint = 3; }));
    EXPECT_FALSE(idle([](BasicSettings& b) { b.dehaze = -10; }));
}

} // namespace
} // namespace brelo::test
