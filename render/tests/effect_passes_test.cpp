#include "layer_reference.h"
#include "render_test_support.h"

#include "model/color_math.h"
#include "render/effect_passes.h"
#include "render/local_contrast.h"

#include <cmath>

namespace brelo::test {
namespace {

// Smooth gradients with sharp stripes and a deterministic speckle: detail for the
// neighbourhood passes at every scale.
Bitmap detailImage(int w, int h)
{
    Bitmap image(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = image.pixel(x, y);
            const int speckle = int((x * 7919u + y * 104729u) % 37u);
            p[0] = std::uint8_t(std::min(255, x * 255 / w + speckle));
            p[1] = std::uint8_t((x / 6 + y / 9) % 2 ? 200 : 40);
            p[2] = std::uint8_t(std::min(255, y * 255 / h + speckle / 2));
            p[3] = 255;
        }
    return image;
}

EditState withSpatial(LayerKind kind, const std::function<void(AdjustmentLayer&)>& edit)
{
    AdjustmentLayer layer = makeLayer(kind);
    edit(layer);
    EditState state;
    state.layers = {share(layer)};
    return state;
}

TEST(EffectPasses, RadiiFollowTheReferenceLongSide)
{
    EXPECT_DOUBLE_EQ(sharpenSigma(800), 1.69);
    EXPECT_DOUBLE_EQ(sharpenSigma(2200), 1.69);
    EXPECT_NEAR(sharpenSigma(6000), 4.609, 0.001);
    EXPECT_DOUBLE_EQ(grainScale(25, 2400), 1.75);
    EXPECT_DOUBLE_EQ(grainScale(0, 800), 1);
}

struct PassCase {
    std::string name;
    EditState state;
    std::vector<std::string> passes; // between "input" and "output"
};

void PrintTo(const PassCase& c, std::ostream* os) { *os << c.name; }

class EffectPassList : public ::testing::TestWithParam<PassCase> {};

TEST_P(EffectPassList, DrawsOnlyWhatTheSettingsAskFor)
{
    Renderer& renderer = sharedRenderer();
    const SourceTexture tex = renderer.upload(detailImage(64, 48));
    renderer.renderBitmap(tex, GetParam().state, wholeImage(64, 48));
    renderer.dispose(tex);
    std::vector<std::string> expected{"input"};
    expected.insert(expected.end(), GetParam().passes.begin(), GetParam().passes.end());
    expected.push_back("output");
    EXPECT_EQ(renderer.lastPasses(), expected);
}

PassCase basicCase(std::string name, const std::function<void(BasicSettings&)>& edit, std::vector<std::string> passes)
{
    return {std::move(name), editBasic(edit), std::move(passes)};
}

const std::vector<std::string> kBlurred{"blur", "blur", "local"};

INSTANTIATE_TEST_SUITE_P(
    Settings, EffectPassList,
    ::testing::Values(
        basicCase("Neutral", [](BasicSettings& b) { b.grainSize = 80; }, {}),
        basicCase("Texture", [](BasicSettings& b) { b.texture = -40; }, kBlurred),
        basicCase("Clarity", [](BasicSettings& b) { b.clarity = 40; }, kBlurred),
        // The local part of dehaze, then its share of the basic tone pass.
        // σ = 0.06·64 > 3: the blur first halves the image ("copy").
        basicCase("DehazePositive", [](BasicSettings& b) { b.dehaze = 40; },
                  {"copy", "blur", "blur", "local", "layer"}),
        basicCase("DehazeNegative", [](BasicSettings& b) { b.dehaze = -40; }, {"layer"}),
        basicCase("NoiseReduction", [](BasicSettings& b) { b.noiseReduction = 40; }, {"denoise"}),
        basicCase("Sharpen", [](BasicSettings& b) { b.sharpen = 40; }, kBlurred),
        basicCase("Vignette", [](BasicSettings& b) { b.vignette = -40; }, {"finish"}),
        basicCase("Grain", [](BasicSettings& b) { b.grain = 40; }, {"finish"}),
        PassCase{"DefaultShadowsHighlights",
                 withSpatial(LayerKind::shadowsHighlights, [](AdjustmentLayer&) {}),
                 {"copy", "blur", "blur", "hs", "controls"}},
        PassCase{"ShadowsHighlightsBothAmounts",
                 withSpatial(LayerKind::shadowsHighlights,
                             [](AdjustmentLayer& l) { l.params.shadowsHighlights.highlightsAmount = 30; }),
                 {"copy", "blur", "blur", "hs", "blur", "blur", "hs", "controls"}},
        PassCase{"DefaultHdrToning",
                 withSpatial(LayerKind::hdrToning, [](AdjustmentLayer&) {}),
                 {"copy", "blur", "blur", "local", "blur", "blur", "local", "controls"}},
        PassCase{"SpatialLayerAtHalfOpacity",
                 withSpatial(LayerKind::hdrToning,
                             [](AdjustmentLayer& l) {
                                 l.params.hdrToning = {30, 0, 1, 0, 0, 0, 0};
                                 l.opacity = 50;
                             }),
                 {"copy", "dissolve"}}),
    [](const ::testing::TestParamInfo<PassCase>& info) { return info.param.name; });

// Vignette at ±100 against its formula, in linear light on a flat grey.
TEST(EffectPasses, VignetteFollowsTheCircleOfTheReferenceImage)
{
    Renderer& renderer = sharedRenderer();
    const int w = 90, h = 60;
    const SourceTexture tex = renderer.upload(solidImage(w, h, 140, 140, 140));
    const double base = toLinear(encodedPixels(render16(tex, EditState{}, wholeImage(w, h)))[0][0]);
    for (double vignette : {100.0, -100.0}) {
        const std::vector<Rgb> out =
            encodedPixels(render16(tex, editBasic([&](BasicSettings& b) { b.vignette = vignette; }), wholeImage(w, h)));
        const double half = std::hypot(w, h) / 2;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const double r = std::hypot(x + 0.5 - w / 2.0, y + 0.5 - h / 2.0);
                const double t = clamp((r - 0.42 * half) / (0.63 * half));
                const double expected = vignette > 0 ? base * mix(1, toLinear(0.15), t)
                                                     : 1 - (1 - base) * (1 - toLinear(0.6) * t);
                ASSERT_NEAR(out[std::size_t(y * w + x)][1], toGamma(expected), 1e-3) << x << ", " << y;
            }
    }
    renderer.dispose(tex);
    // At half the diagonal t ≈ 0.921: the corners are multiplied by about 0.0974.
    const double t = (0.5 - 0.42 * 0.5) / (0.63 * 0.5);
    EXPECT_NEAR(mix(1, toLinear(0.15), t), 0.0974, 1e-4);
}

// The whole image and a tile of it (region, window, origin), both at the reference
// size of the whole image.
struct TilePair {
    int width = 256;
    int height = 192;
    PixelRect region{64, 48, 128, 96};
    PixelRect window{8, 6, 112, 84};
    std::vector<Rgb> whole;
    std::vector<Rgb> tile;
    Rgb wholeAt(int x, int y) const
    {
        return whole[std::size_t((region.y + window.y + y) * width + region.x + window.x + x)];
    }
    Rgb tileAt(int x, int y) const { return tile[std::size_t(y * window.w + x)]; }
};

TilePair renderTile(const EditState& state, TilePair pair = {})
{
    Renderer& renderer = sharedRenderer();
    const SourceTexture tex = renderer.upload(detailImage(pair.width, pair.height));
    pair.whole = encodedPixels(render16(tex, state, wholeImage(pair.width, pair.height)));
    RenderOptions tile = wholeImage(pair.width, pair.height);
    tile.srcRect = pair.region;
    tile.crop = pair.window;
    tile.originX = pair.region.x;
    tile.originY = pair.region.y;
    tile.outWidth = pair.window.w;
    tile.outHeight = pair.window.h;
    pair.tile = encodedPixels(render16(tex, state, tile));
    renderer.dispose(tex);
    return pair;
}

double worstSteps(const TilePair& pair, int margin)
{
    double worst = 0;
    for (int y = margin; y < pair.window.h - margin; ++y)
        for (int x = margin; x < pair.window.w - margin; ++x)
            for (std::size_t k = 0; k < 3; ++k) {
                double d = std::abs(pair.wholeAt(x, y)[k] - pair.tileAt(x, y)[k]) * 255;
                worst = std::max(worst, d);
            }
    return worst;
}

TEST(EffectPasses, VignetteAndGrainOfATileMatchTheWholeImage)
{
    const TilePair pair = renderTile(editBasic([](BasicSettings& b) {
        b.vignette = 70;
        b.grain = 100;
        b.grainSize = 0;
    }));
    // Float rounding of the pixel position can move a value across a rounding edge
    // of the half-float working target (2^-11 relative): about 0.05 step per target.
    EXPECT_LE(worstSteps(pair, 0), 0.15);
}

// The tile's window keeps 8 pixels of margin, the comparison 16 more: together more
// than the reach of the chained blurs (about 10 pixels). What is left are half-float
// rounding differences (as above) through the gains of texture and sharpening
// (about 3.5 together); radii taken from the tile's size instead of the reference's
// would differ by several steps.
TEST(EffectPasses, NeighbourhoodPassesOfATileMatchTheWholeImageAwayFromItsBorder)
{
    const TilePair pair = renderTile(editBasic([](BasicSettings& b) {
        b.texture = 60;
        b.clarity = -50;
        b.noiseReduction = 50;
        b.sharpen = 80;
    }));
    EXPECT_LE(worstSteps(pair, 16), 0.4);
}

// Regression: the blur pyramid halved each region from its own corner (and stretched
// odd sizes), so a tile's blur of a large radius followed another grid than the
// whole image's and differed everywhere, not only near its border. Clarity's σ of
// 7.7 pixels runs on a quarter-size level here; the region starts on an odd column
// and an odd row of both levels (counted, like the working target, from the bottom)
// and has an odd width. The window keeps 8 pixels of margin, the comparison 40 more:
// beyond the blur's reach (3σ plus the levels' footprint, about 35 pixels). What is
// left is half-float rounding (about 0.08 step); the old grid gave 0.6.
TEST(EffectPasses, BlurPyramidOfATileLiesOnTheWholeImagesGrid)
{
    TilePair placed;
    placed.width = 512;
    placed.height = 384;
    placed.region = {39, 29, 301, 228}; // 127 rows below it: odd at both levels
    placed.window = {8, 8, 285, 212};
    for (double clarity : {-100.0, 100.0}) {
        const TilePair pair = renderTile(editBasic([&](BasicSettings& b) { b.clarity = clarity; }), placed);
        EXPECT_LE(worstSteps(pair, 40), 0.2) << clarity;
    }
}

// Per-pixel colour controls of a spatial layer, against their formula in linear light.
TEST(EffectPasses, HdrToningColourControls)
{
    Renderer& renderer = sharedRenderer();
    const Bitmap source = paletteImage();
    const SourceTexture tex = renderer.upload(source);
    const std::vector<Rgb> input = encodedPixels(render16(tex, EditState{}, wholeImage(64, 64)));
    const EditState state = withSpatial(LayerKind::hdrToning, [](AdjustmentLayer& l) {
        l.params.hdrToning = {30, 0, 1.3, 0.5, 0, 40, -30};
    });
    const std::vector<Rgb> out = encodedPixels(render16(tex, state, wholeImage(64, 64)));
    renderer.dispose(tex);
    EXPECT_EQ(renderer.lastPasses(), (std::vector<std::string>{"input", "copy", "controls", "output"}));
    double worst = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        Rgb c;
        for (std::size_t k = 0; k < 3; ++k) c[k] = std::pow(toLinear(input[i][k]) * std::pow(2.0, 0.5), 1 / 1.3);
        Rgb encoded;
        for (std::size_t k = 0; k < 3; ++k) encoded[k] = clamp(toGamma(c[k]));
        const Rgb vivid = vibrance(encoded, 0.4);
        for (std::size_t k = 0; k < 3; ++k) c[k] = toLinear(std::max(vivid[k], 0.0));
        const double l = 0.2126 * c[0] + 0.7152 * c[1] + 0.0722 * c[2];
        for (std::size_t k = 0; k < 3; ++k) {
            const double expected = clamp(toGamma(mix(l, c[k], 0.7)));
            worst = std::max(worst, std::abs(out[i][k] - expected) * 255);
        }
    }
    // Float against double and the half-float targets; vibrance's skin-tone band is
    // never near a palette colour's hue.
    EXPECT_LE(worst, 0.2);
}

class SpatialBlend : public ::testing::TestWithParam<BlendMode> {};

// At 50 %, the layer's result blended over its input (in encoded values) and the
// input mix halfway in linear light.
TEST_P(SpatialBlend, MixesInLinearLightAtHalfOpacity)
{
    Renderer& renderer = sharedRenderer();
    const SourceTexture tex = renderer.upload(detailImage(64, 48));
    const RenderOptions options = wholeImage(64, 48);
    // Colour controls that keep every value in 0..1, so that the 100 % render's
    // clamped output is the layer's whole result.
    const auto hdrToning = [&](double opacity, BlendMode mode) {
        return encodedPixels(render16(tex,
                                      withSpatial(LayerKind::hdrToning,
                                                  [&](AdjustmentLayer& l) {
                                                      l.params.hdrToning = {30, 0, 1.4, 0, 0, 0, -60};
                                                      l.opacity = opacity;
                                                      l.blendMode = mode;
                                                  }),
                                      options));
    };
    const std::vector<Rgb> input = encodedPixels(render16(tex, EditState{}, options));
    const std::vector<Rgb> result = hdrToning(100, BlendMode::normal);
    const std::vector<Rgb> out = hdrToning(50, GetParam());
    renderer.dispose(tex);
    double worst = 0;
    for (std::size_t i = 0; i < input.size(); ++i) {
        const Rgb blended = blendPixel(input[i], result[i], GetParam());
        for (std::size_t k = 0; k < 3; ++k) {
            const double expected = toGamma(mix(toLinear(input[i][k]), toLinear(clamp(blended[k])), 0.5));
            worst = std::max(worst, std::abs(out[i][k] - expected) * 255);
        }
    }
    // The kept copy, the result and the blend are each rounded to a half-float target
    // (up to about 0.05 step each); the reference reads 16-bit renders instead.
    EXPECT_LE(worst, 0.25);
}

INSTANTIATE_TEST_SUITE_P(Modes, SpatialBlend,
                         ::testing::Values(BlendMode::normal, BlendMode::multiply, BlendMode::screen,
                                           BlendMode::luminosity),
                         [](const ::testing::TestParamInfo<BlendMode>& info) {
                             return std::string(blendModeId(info.param));
                         });

} // namespace
} // namespace brelo::test
