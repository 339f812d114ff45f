/*
 * Checks each per-pixel adjustment layer the renderer draws against the double-precision reference
 * `layerPixel`. A parameterised test renders the palette twice at 16 bits, once unedited and once
 * with one layer. It passes the unedited colours through the reference and compares the result
 * with the layered render in 8-bit steps. Cases come from a fixed table of kinds and settings and
 * from a generated list of blend modes at two opacities. Plain tests then check uniform packing
 * and single behaviours on small images or the palette. Those tests use a lut layer whose file is
 * not loaded as the baseline that still runs one layer pass.
 */
#include "layer_reference.h"
#include "render_test_support.h"

#include "model/color_math.h"
#include "render/layer_uniforms.h"

#include <algorithm>
#include <cmath>

namespace brelo::test {
namespace {

// GPU against the double-precision reference on the palette, in 8-bit steps, with
// 16-bit readbacks. The reference is fed the GPU's own input colours (an unedited
// 16-bit render of the same source), so llvmpipe's approximate sRGB decode drops
// out; what is left is the layer program's float arithmetic against double, the
// half-float target the layer writes (2^-11 relative in linear light, under 0.06
// step once encoded) and 16-bit rounding twice (under 0.01 step). Steep kinds
// multiply the input's 16-bit rounding by their slope (exposure +1.2 stops with
// gamma 0.8 reaches about 3 near black). Measured worst case: 0.12 steps.
constexpr double kSteps = 0.2;

// Key under which `testLut` is registered with the shared renderer. Lut cases set their path to
// it, and the parameterised test reads the same table back through `renderer.luts` for the
// reference.
constexpr const char* kLutPath = "/luts/test.cube";

// A 5-point lattice that swaps red and blue and bends green; entries are multiples
// of 1/1024, which the half-float texture holds exactly.
CubeLUT testLut()
{
    CubeLUT lut;
    lut.size = 5;
    // Blue is the outer loop and red the inner, so red varies fastest along `data`. Each lattice
    // point appends three floats, 5³ × 3 = 375 in all.
    for (int b = 0; b < 5; ++b)
        for (int g = 0; g < 5; ++g)
            for (int r = 0; r < 5; ++r) {
                // Output red takes the blue coordinate, green is (g/4)^0.7 and blue is 0.2 +
                // 0.6·r/4. For example, r = 4, g = 0, b = 0 gives (0, 0, 0.8).
                const double x[3] = {b / 4.0, std::pow(g / 4.0, 0.7), 0.2 + 0.6 * r / 4.0};
                // Rounds to the nearest 1/1024. For example, (2/4)^0.7 ≈ 0.6156, times 1024 is
                // 630.4, which rounds to 630, so the stored value is 630/1024.
                for (double v : x) lut.data.push_back(float(std::round(v * 1024) / 1024));
            }
    return lut;
}

ColorStats stats(std::array<double, 3> mean, std::array<double, 3> deviation)
{
    return ColorStats{mean, deviation};
}

// Entry i is (i/255)^exponent, so entry 0 is 0 and entry 255 is 1 for any exponent. An exponent
// below 1 lifts the middle and one above 1 lowers it.
std::vector<double> equalizeCurve(double exponent)
{
    std::vector<double> curve(256);
    for (int i = 0; i < 256; ++i) curve[std::size_t(i)] = std::pow(i / 255.0, exponent);
    return curve;
}

// The first field is left as an empty string; only position and colour vary between the stops
// these tests build.
GradientStop stop(double position, RGBColor colour) { return {"", position, colour}; }

// `name` is both the gtest case name (through `caseName`) and what `PrintTo` shows. `edit` is
// applied to the layer `makeLayer` returns for `kind`.
struct LayerCase {
    std::string name;
    LayerKind kind;
    std::function<void(AdjustmentLayer&)> edit;
    // Discontinuous kinds (threshold, posterize) may fall on either side of an edge
    // for an input this close to it.
    double jitter = 0;
};

// gtest calls this to print a parameter in failure messages, so a failing case shows its name
// instead of raw bytes.
void PrintTo(const LayerCase& c, std::ostream* os) { *os << c.name; }

std::vector<Rgb> renderEncoded(const SourceTexture& tex, const EditState& state)
{
    return encodedPixels(render16(tex, state, wholeImage(tex.width, tex.height)));
}

class LayerAgreesWithReference : public ::testing::TestWithParam<LayerCase> {};

TEST_P(LayerAgreesWithReference, OnThePalette)
{
    Renderer& renderer = sharedRenderer();
    // The table is registered before any render, so lut layers pointing at `kLutPath` find it. The
    // registration stays on the shared renderer for every later case in the process.
    renderer.setLUT(kLutPath, testLut());
    const SourceTexture tex = renderer.upload(paletteImage());
    AdjustmentLayer layer = makeLayer(GetParam().kind);
    GetParam().edit(layer);
    EditState state;
    state.layers = {share(layer)};
    // This unedited render yields the GPU's own decoded and re-encoded input colours, which the
    // reference starts from. That keeps the renderer's sRGB approximation out of the comparison.
    const std::vector<Rgb> input = renderEncoded(tex, EditState{});
    const std::vector<Rgb> output = renderEncoded(tex, state);
    renderer.dispose(tex);
    // Every case, including the identity and not-loaded ones, is expected to run exactly one layer
    // pass.
    EXPECT_EQ(renderer.lastPasses(), (std::vector<std::string>{"input", "layer", "output"}));

    // Only lut cases set a path. For "/luts/missing.cube" nothing is registered, so `luts` returns
    // null and the reference treats the table as not loaded.
    const auto lut = layer.params.lut.path ? renderer.luts(*layer.params.lut.path) : nullptr;
    const double jitter = GetParam().jitter;
    double worst = 0;
    for (std::size_t i = 0; i < input.size(); ++i) {
        double best = 255;
        // With jitter 0 the three tries are identical. Otherwise the input is also shifted by
        // ±jitter on all channels, and the closest of the three results counts for that pixel.
        for (double d : {0.0, jitter, -jitter}) {
            const Rgb nudged{input[i][0] + d, input[i][1] + d, input[i][2] + d};
            const Rgb expected = layerPixel(nudged, layer, lut.get());
            double steps = 0;
            // The pixel's error is its largest channel difference, in 8-bit steps: a difference of
            // 0.002 counts as 0.51 steps.
            for (std::size_t k = 0; k < 3; ++k) steps = std::max(steps, std::abs(output[i][k] - expected[k]) * 255);
            best = std::min(best, steps);
        }
        worst = std::max(worst, best);
    }
    EXPECT_LE(worst, kSteps);
}

using L = AdjustmentLayer;

const LayerCase kKindCases[] = {
    {"CurvesMasterThenRed", LayerKind::curves,
     [](L& l) {
         // The red points are listed out of order (1, 0, 0.5), so the comparison also covers how
         // an unsorted point list is handled.
         l.params.curves.rgb = {{0, 0.05}, {0.3, 0.2}, {0.7, 0.85}, {1, 1}};
         l.params.curves.red = {{1, 0.9}, {0, 0.1}, {0.5, 0.6}};
     }},
    {"CurvesGreenAndBlue", LayerKind::curves,
     [](L& l) {
         // Green maps 0.2 to 0 and 0.8 to 1, which steepens the middle. Blue's two points map 0 to
         // 1 and 1 to 0, which inverts it.
         l.params.curves.green = {{0.2, 0}, {0.8, 1}};
         l.params.curves.blue = {{0, 1}, {1, 0}};
     }},
    {"CurvesAllIdentity", LayerKind::curves, [](L&) {}},
    {"LevelsMaster", LayerKind::levels,
     [](L& l) { l.params.levels.master = {20, 230, 1.4, 10, 245}; }},
    {"LevelsRedThenMaster", LayerKind::levels,
     [](L& l) {
         // Red, master and blue are edited together, so the comparison covers how a channel
         // setting combines with the master one.
         l.params.levels.red = {0, 128, 1, 0, 255};
         l.params.levels.master = {0, 255, 0.5, 0, 255};
         l.params.levels.blue = {30, 255, 1, 40, 200};
     }},
    {"LevelsWhiteBelowBlackGammaZero", LayerKind::levels,
     [](L& l) { l.params.levels.green = {120, 100, 0, 0, 255}; }},
    {"LevelsAllIdentity", LayerKind::levels, [](L&) {}},
    {"BrightnessContrastUp", LayerKind::brightnessContrast,
     [](L& l) { l.params.brightnessContrast = {60, 40}; }},
    {"BrightnessContrastDown", LayerKind::brightnessContrast,
     [](L& l) { l.params.brightnessContrast = {-80, -50}; }},
    {"ExposureBrighter", LayerKind::exposure, [](L& l) { l.params.exposure = {1.2, -0.05, 0.8}; }},
    {"ExposureDarker", LayerKind::exposure, [](L& l) { l.params.exposure = {-2, 0.1, 2.2}; }},
    {"VibranceUp", LayerKind::vibrance, [](L& l) { l.params.vibrance = {80, 20}; }},
    {"VibranceDown", LayerKind::vibrance, [](L& l) { l.params.vibrance = {-60, -40}; }},
    {"HueSaturationShift", LayerKind::hueSaturation,
     [](L& l) {
         // Hue, saturation and lightness are all moved at once. The two cases after this one
         // reverse their signs and switch to colorize.
         l.params.hueSaturation.hue = 60;
         l.params.hueSaturation.saturation = 50;
         l.params.hueSaturation.lightness = -20;
     }},
    {"HueSaturationDesaturateLighten", LayerKind::hueSaturation,
     [](L& l) {
         l.params.hueSaturation.hue = -120;
         l.params.hueSaturation.saturation = -70;
         l.params.hueSaturation.lightness = 40;
     }},
    {"HueSaturationColorize", LayerKind::hueSaturation,
     [](L& l) {
         // Colorize is on, so colorizeHue and colorizeSaturation apply together with lightness.
         l.params.hueSaturation.colorize = true;
         l.params.hueSaturation.colorizeHue = 200;
         l.params.hueSaturation.colorizeSaturation = 60;
         l.params.hueSaturation.lightness = 30;
     }},
    {"HslWarmBands", LayerKind::hsl,
     [](L& l) {
         // There are eight entries per array, one per band. Index 0 is the band the band-weight
         // test below edits, where a value of 100 turns pure red by 30°.
         l.params.hsl.hue = {100, 0, -40, 0, 0, 0, 0, 0};
         l.params.hsl.saturation = {0, -50, 60, 0, 0, 0, 0, 0};
         l.params.hsl.luminance = {0, 0, 0, 0, 0, 80, 0, 0};
     }},
    {"HslEveryBand", LayerKind::hsl,
     [](L& l) {
         // Every band is moved in hue, saturation and luminance, including the extremes −100 and
         // 100.
         l.params.hsl.hue = {-30, 20, 50, -70, 90, -100, 40, 10};
         l.params.hsl.saturation = {40, -20, 10, 100, -100, 30, -60, 70};
         l.params.hsl.luminance = {-50, 30, -20, 60, 10, -90, 100, -40};
     }},
    {"ColorBalancePreserving", LayerKind::colorBalance,
     [](L& l) {
         // One triple per tonal range. `preserveLuminosity` keeps its default here; the next case
         // turns it off.
         l.params.colorBalance.shadows = {-22, 10, 25};
         l.params.colorBalance.midtones = {30, -40, 5};
         l.params.colorBalance.highlights = {18, 0, -20};
     }},
    {"ColorBalanceFree", LayerKind::colorBalance,
     [](L& l) {
         l.params.colorBalance.shadows = {60, -30, 0};
         l.params.colorBalance.highlights = {-50, 70, 40};
         l.params.colorBalance.preserveLuminosity = false;
     }},
    {"SelectiveColorRelative", LayerKind::selectiveColor,
     [](L& l) {
         // `relative` keeps its default here. Only groups 0, 7 and 8 are edited, and group 8 only
         // in its last value.
         l.params.selectiveColor.groups[0] = {-40, 20, 30, 10};
         l.params.selectiveColor.groups[7] = {10, -10, 20, -30};
         l.params.selectiveColor.groups[8] = {0, 0, 0, 50};
     }},
    {"SelectiveColorAbsolute", LayerKind::selectiveColor,
     [](L& l) {
         // Absolute mode, with four other groups edited.
         l.params.selectiveColor.relative = false;
         l.params.selectiveColor.groups[1] = {30, 0, -60, 0};
         l.params.selectiveColor.groups[3] = {-50, 40, 0, 20};
         l.params.selectiveColor.groups[4] = {20, 20, -20, -40};
         l.params.selectiveColor.groups[6] = {0, 15, 0, 30};
     }},
    {"ChannelMixerRotate", LayerKind::channelMixer,
     [](L& l) {
         // In each row the first three values are percentages of input red, green and blue, as the
         // rotation in `blendCases` shows. The blue row sums to 150 %, so bright inputs are pushed
         // past 1.
         l.params.channelMixer.red = {0, 120, -20, 5};
         l.params.channelMixer.green = {30, 0, 70, 0};
         l.params.channelMixer.blue = {100, 50, 0, -10};
     }},
    {"ChannelMixerMonochrome", LayerKind::channelMixer,
     [](L& l) {
         // Monochrome uses the `gray` row alone for all three outputs.
         l.params.channelMixer.monochrome = true;
         l.params.channelMixer.gray = {60, 30, 30, -8};
     }},
    {"BlackWhiteDefault", LayerKind::blackWhite, [](L&) {}},
    {"BlackWhiteTinted", LayerKind::blackWhite,
     [](L& l) {
         // All six weights move away from the default, two of them negative, and a tint is added.
         l.params.blackWhite.weights = {110, 90, -10, -50, -60, 60};
         l.params.blackWhite.tint = true;
         l.params.blackWhite.tintHue = 210;
         l.params.blackWhite.tintSaturation = 40;
     }},
    {"PhotoFilterDefault", LayerKind::photoFilter, [](L&) {}},
    {"PhotoFilterCyanFree", LayerKind::photoFilter,
     [](L& l) {
         // Density 80 with `preserveLuminosity` off.
         l.params.photoFilter.color = {0, 0.7, 0.9};
         l.params.photoFilter.density = 80;
         l.params.photoFilter.preserveLuminosity = false;
     }},
    {"GradientMapThreeStopsUnsorted", LayerKind::gradientMap,
     [](L& l) {
         // Stops are given as 1, 0, 0.4, so the layer has to order them; the sorting test below
         // checks that order in the uniforms.
         l.params.gradientMap.stops = {stop(1, {1, 0.9, 0.6}), stop(0, {0.1, 0, 0.3}), stop(0.4, {0.8, 0.2, 0.1})};
     }},
    {"GradientMapReversed", LayerKind::gradientMap,
     [](L& l) {
         // The two stops leave 0..0.2 and 0.9..1 outside every stop, and `reverse` is on.
         l.params.gradientMap.stops = {stop(0.2, {0, 0.3, 0.2}), stop(0.9, {1, 1, 0.5})};
         l.params.gradientMap.reverse = true;
     }},
    {"GradientMapSingleStop", LayerKind::gradientMap,
     [](L& l) { l.params.gradientMap.stops = {stop(0.5, {0.2, 0.6, 0.4})}; }},
    // The stop at position 1 comes first in the list but is the highest: dropped.
    {"GradientMapThirteenStopsKeepsTheLowestTwelve", LayerKind::gradientMap,
     [](L& l) {
         auto& stops = l.params.gradientMap.stops;
         stops = {stop(1, {1, 0, 0})};
         // Positions run 0, 0.07, …, 0.77 and colours run from (0, 0.5, 1) to (1, 0.5, 0), all
         // below the stop at 1 that was added first.
         for (int i = 0; i < 12; ++i) stops.push_back(stop(i * 0.07, {i / 11.0, 0.5, 1 - i / 11.0}));
     }},
    {"ColorGradingSplit", LayerKind::colorGrading,
     [](L& l) {
         l.params.colorGrading.shadows = {220, 35, -10};
         l.params.colorGrading.midtones = {190, 12, 0};
         l.params.colorGrading.highlights = {35, 25, 0};
     }},
    {"ColorGradingEveryWheel", LayerKind::colorGrading,
     [](L& l) {
         // The brace list fills the struct in declaration order: four triples followed by 20 and
         // −60.
         l.params.colorGrading = {{300, 50, 20}, {90, 40, -30}, {10, 80, 40}, {160, 30, -20}, 20, -60};
     }},
    {"PosterizeSix", LayerKind::posterize, [](L&) {}, 1e-4},
    {"PosterizeOneGivesTwo", LayerKind::posterize, [](L& l) { l.params.posterize.levels = 1; }, 1e-4},
    {"PosterizeTwoAndAHalfGivesThree", LayerKind::posterize, [](L& l) { l.params.posterize.levels = 2.5; }, 1e-4},
    {"ThresholdMiddle", LayerKind::threshold, [](L&) {}, 1e-4},
    {"ThresholdLow", LayerKind::threshold, [](L& l) { l.params.threshold.level = 60; }, 1e-4},
    {"Invert", LayerKind::invert, [](L&) {}},
    {"LutLoaded", LayerKind::lut, [](L& l) { l.params.lut.path = kLutPath; }},
    {"LutAtSixtyPercent", LayerKind::lut,
     [](L& l) {
         l.params.lut.path = kLutPath;
         l.params.lut.intensity = 60;
     }},
    {"LutNotLoadedStillBlends", LayerKind::lut,
     [](L& l) {
         // Nothing is registered under this path, so the colour is kept. Multiply still makes the
         // output differ from the input, so the blend is what gets compared.
         l.params.lut.path = "/luts/missing.cube";
         l.blendMode = BlendMode::multiply;
     }},
    {"Desaturate", LayerKind::desaturate, [](L&) {}},
    {"MatchColor", LayerKind::matchColor,
     [](L& l) {
         // Both the reference and the source statistics are set, each a mean triple and a
         // deviation triple.
         l.params.matchColor.reference = stats({0.55, 0.03, -0.02}, {0.2, 0.05, 0.06});
         l.params.matchColor.source = stats({0.45, -0.01, 0.02}, {0.25, 0.04, 0.05});
     }},
    {"MatchColorNeutralizedFaded", LayerKind::matchColor,
     [](L& l) {
         MatchColorParams& m = l.params.matchColor;
         m.reference = stats({0.4, -0.05, 0.08}, {0.3, 0.08, 0.02});
         m.source = stats({0.5, 0.02, 0}, {0.2, 0.03, 0.04});
         // Luminance, intensity, fade and neutralize are all moved off their defaults at once.
         m.luminance = 120;
         m.intensity = 80;
         m.fade = 30;
         m.neutralize = true;
     }},
    {"MatchColorWithoutStatisticsStillBlends", LayerKind::matchColor,
     [](L& l) {
         // Only the reference statistics are set; the source keeps what `makeLayer` gave it.
         l.params.matchColor.reference = stats({0.55, 0.03, -0.02}, {0.2, 0.05, 0.06});
         l.blendMode = BlendMode::multiply;
     }},
    {"ReplaceColorOrange", LayerKind::replaceColor,
     [](L& l) {
         // By the radius formula the replace-colour test below uses, 80 reaches 80/200 · 0.85 =
         // 0.34 in weighted distance from the orange target.
         l.params.replaceColor = {{0.8, 0.4, 0.1}, 80, 60, 30, -20};
     }},
    {"ReplaceColorWideBlue", LayerKind::replaceColor,
     [](L& l) {
         // 150 gives a reach of 0.6375 by the same formula, so most of the palette is affected.
         l.params.replaceColor = {{0.2, 0.3, 0.9}, 150, -90, -60, 50};
     }},
    {"EqualizeBrighten", LayerKind::equalize, [](L& l) { l.params.equalize.curve = equalizeCurve(0.6); }},
    {"EqualizeDarken", LayerKind::equalize, [](L& l) { l.params.equalize.curve = equalizeCurve(1.8); }},
    {"EqualizeWithoutCurveStillBlends", LayerKind::equalize,
     [](L& l) {
         l.params.equalize.curve = equalizeCurve(0.6);
         // Dropping the last entry leaves 255 values instead of 256. The multiply blend still has
         // to match the reference.
         l.params.equalize.curve.pop_back();
         l.blendMode = BlendMode::multiply;
     }},
};

// gtest builds test names from this, so every `name` must be a valid gtest name; the fixed table
// uses letters and digits only.
std::string caseName(const ::testing::TestParamInfo<LayerCase>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(Kinds, LayerAgreesWithReference, ::testing::ValuesIn(kKindCases), caseName);

// Every blend mode over a top that rotates the channels (r, g, b) → (g, b, r), so
// that base and top vary independently across the palette.
std::vector<LayerCase> blendCases()
{
    std::vector<LayerCase> cases;
    for (const BlendModeInfo& info : BLEND_MODES)
        for (double opacity : {100.0, 50.0}) {
            // `mode` and `opacity` are captured by value because the lambda is called long after
            // this loop has ended. Names read like `<id>At100` and `<id>At50`.
            cases.push_back({std::string(info.id) + "At" + std::to_string(int(opacity)), LayerKind::channelMixer, [mode = info.mode, opacity](L& l) {
                                 l.params.channelMixer.red = {0, 100, 0, 0};
                                 l.params.channelMixer.green = {0, 0, 100, 0};
                                 l.params.channelMixer.blue = {100, 0, 0, 0};
                                 l.blendMode = mode;
                                 l.opacity = opacity;
                             }});
        }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(BlendModes, LayerAgreesWithReference, ::testing::ValuesIn(blendCases()), caseName);

// One visible layer over the default basic settings.
EditState withLayer(LayerKind kind, const std::function<void(L&)>& edit)
{
    AdjustmentLayer layer = makeLayer(kind);
    edit(layer);
    EditState state;
    state.layers = {share(layer)};
    return state;
}

// Renders `source` with the layer and returns the encoded output colours.
std::vector<Rgb> renderWithLayer(const Bitmap& source, LayerKind kind, const std::function<void(L&)>& edit)
{
    Renderer& renderer = sharedRenderer();
    const SourceTexture tex = renderer.upload(source);
    std::vector<Rgb> out = renderEncoded(tex, withLayer(kind, edit));
    renderer.dispose(tex);
    return out;
}

// A layer pass that changes nothing: a lut layer whose file is not loaded.
const auto kPassThrough = [](L& l) { l.params.lut.path = "/luts/missing.cube"; };

TEST(LayerKinds, IdentityCurvesAndLevelsReadNoChannel)
{
    for (LayerKind kind : {LayerKind::curves, LayerKind::levels}) {
        // An identity curves or levels layer packs no flags and no rows when no LUTs are
        // available.
        const LayerUniforms u = layerUniforms(makeLayer(kind), LutStore{});
        EXPECT_EQ(u.flags, 0);
        EXPECT_TRUE(u.rows.empty());
    }
    const Bitmap palette = paletteImage();
    // The not-loaded lut layer still runs a layer pass that changes nothing. Exact equality with
    // it therefore shows identity curves and levels change no bit.
    const std::vector<Rgb> unchanged = renderWithLayer(palette, LayerKind::lut, kPassThrough);
    EXPECT_EQ(renderWithLayer(palette, LayerKind::curves, [](L&) {}), unchanged);
    EXPECT_EQ(renderWithLayer(palette, LayerKind::levels, [](L&) {}), unchanged);
}

TEST(LayerKinds, GradientStopsAreSortedAndCappedAtTwelve)
{
    AdjustmentLayer layer = makeLayer(LayerKind::gradientMap);
    layer.params.gradientMap.stops.clear();
    // Thirteen stops at positions 12/12 down to 0/12, each with red equal to its position.
    for (int i = 12; i >= 0; --i) layer.params.gradientMap.stops.push_back(stop(i / 12.0, {i / 12.0, 0, 0}));
    const LayerUniforms u = layerUniforms(layer, LutStore{});
    // The stop at 1 is dropped. The 12 kept stops are ascending, with positions from `p[2]` and
    // the red of stop i at `c[3i]`.
    EXPECT_EQ(u.p[0], 12);
    for (int i = 0; i < 12; ++i) {
        EXPECT_FLOAT_EQ(u.p[std::size_t(2 + i)], float(i / 12.0)) << i;
        EXPECT_FLOAT_EQ(u.c[std::size_t(3 * i)], float(i / 12.0)) << i;
    }
}

TEST(LayerKinds, DesaturateAndDefaultBlackWhiteOfPureRed)
{
    const Bitmap red = solidImage(1, 1, 255, 0, 0);
    const Rgb desaturated = renderWithLayer(red, LayerKind::desaturate, [](L&) {})[0];
    const Rgb mono = renderWithLayer(red, LayerKind::blackWhite, [](L&) {})[0];
    for (std::size_t k = 0; k < 3; ++k) {
        // A tolerance of 1e-3 is about a quarter of an 8-bit step. Desaturated pure red lands on
        // 0.5 and the default black-and-white on 0.4.
        EXPECT_NEAR(desaturated[k], 0.5, 1e-3);
        EXPECT_NEAR(mono[k], 0.4, 1e-3);
    }
}

TEST(LayerKinds, PosterizeRoundsItsLevelCount)
{
    const auto distinct = [](const std::vector<Rgb>& pixels) {
        std::vector<long> values;
        // Rounding red to thousandths merges float noise into one value per output level.
        for (const Rgb& c : pixels) values.push_back(std::lround(c[0] * 1000));
        std::sort(values.begin(), values.end());
        values.erase(std::unique(values.begin(), values.end()), values.end());
        return values;
    };
    const Bitmap palette = paletteImage();
    // The palette's reds cover 0..1 in seventeenths, so every output level is reached. A count of
    // 1 still gives two levels (0 and 1), and 2.5 gives three (0, 0.5, 1).
    EXPECT_EQ(distinct(renderWithLayer(palette, LayerKind::posterize, [](L& l) { l.params.posterize.levels = 1; })),
              (std::vector<long>{0, 1000}));
    EXPECT_EQ(distinct(renderWithLayer(palette, LayerKind::posterize, [](L& l) { l.params.posterize.levels = 2.5; })),
              (std::vector<long>{0, 500, 1000}));
}

TEST(LayerKinds, ThresholdIsGreaterOrEqual)
{
    const Bitmap black = solidImage(1, 1, 0, 0, 0);
    // Black at level 0 turns white and at 0.01 turns black, so a pixel passes when it is at or
    // above the level.
    EXPECT_EQ(renderWithLayer(black, LayerKind::threshold, [](L& l) { l.params.threshold.level = 0; })[0],
              (Rgb{1, 1, 1}));
    EXPECT_EQ(renderWithLayer(black, LayerKind::threshold, [](L& l) { l.params.threshold.level = 0.01; })[0],
              (Rgb{0, 0, 0}));
}

// Red's band spans 30° toward orange: a hue of 15° gets half of Red's shift.
TEST(LayerKinds, HslBandWeightsFadeTowardTheNeighbouringCentre)
{
    Bitmap source(2, 1);
    // RGBA bytes for two pixels. With blue 0, hue = 60° · 64/255 ≈ 15.06° for the second pixel.
    const std::uint8_t colours[8] = {255, 0, 0, 255, 255, 64, 0, 255}; // hues 0° and 15°
    std::copy(colours, colours + 8, source.pixels.begin());
    // Both renders go through a layer pass, so the hue differences come from the HSL layer alone.
    const std::vector<Rgb> before = renderWithLayer(source, LayerKind::lut, kPassThrough);
    const std::vector<Rgb> after = renderWithLayer(source, LayerKind::hsl, [](L& l) { l.params.hsl.hue[0] = 100; });
    const auto hue = [](const Rgb& c) { return rgbToHsl(c[0], c[1], c[2]).h; };
    EXPECT_NEAR(hue(after[0]) - hue(before[0]), 30, 0.1);
    // 1 − 15.06/30 ≈ 0.498, so the 15° pixel should turn by about 15°.
    const double redWeight = 1 - hue(before[1]) / 30;
    EXPECT_NEAR(redWeight, 0.5, 0.01);
    EXPECT_NEAR(hue(after[1]) - hue(before[1]), 30 * redWeight, 0.1);
}

TEST(LayerKinds, ReplaceColorLeavesPixelsBeyondItsRadiusExactlyUnchanged)
{
    const Bitmap palette = paletteImage();
    const RGBColor target{1, 0, 0};
    // 20/200 · 0.85 = 0.085 in the weighted distance computed below.
    const double radius = 20 / 200.0 * 0.85;
    const std::vector<Rgb> unchanged = renderWithLayer(palette, LayerKind::lut, kPassThrough);
    const std::vector<Rgb> out = renderWithLayer(palette, LayerKind::replaceColor, [&](L& l) {
        l.params.replaceColor = {target, 20, 120, 50, 30};
    });
    int far = 0;
    int changed = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        // Pixel i sits at (i mod 64, i div 64), matching the top-row-first order of
        // `encodedPixels`.
        const Rgb c = encodedAt(palette, int(i % 64), int(i / 64));
        const double d = std::sqrt(0.9 * std::pow(c[0] - target.r, 2) + 1.2 * std::pow(c[1] - target.g, 2) +
                                   0.9 * std::pow(c[2] - target.b, 2));
        // The 0.01 margin excludes pixels near the edge of the reach, which may or may not change;
        // only pixels clearly beyond it must be bit-identical.
        if (d > radius + 0.01) {
            ++far;
            EXPECT_EQ(out[i], unchanged[i]) << "pixel " << i;
        } else if (out[i] != unchanged[i]) {
            ++changed;
        }
    }
    // More than 4000 of the 4096 palette pixels must be far, so the exact check covers nearly the
    // whole palette. At least one near pixel must change, so the layer is not a no-op.
    EXPECT_GT(far, 4000);
    EXPECT_GT(changed, 0);
}

} // namespace
} // namespace brelo::test
