#include "render_test_support.h"

#include "model/color_math.h"

namespace brelo::test {
namespace {

Shared<AdjustmentLayer> layer(LayerKind kind, const std::function<void(AdjustmentLayer&)>& change = {})
{
    AdjustmentLayer l = makeLayer(kind);
    if (change) change(l);
    return share(l);
}

// A lut layer whose file is not loaded keeps its colour, so only its blend mode and
// opacity act: multiply at 50 % gives mix(c, c², 0.5) in encoded values. A spatial
// layer whose settings call for no pass still costs the copy of its input.
TEST(LayerStack, SkipsInactiveLayersAndBlendsEachPerPixelLayerInItsOwnPass)
{
    Renderer& renderer = sharedRenderer();
    const Bitmap source = paletteImage();
    const SourceTexture tex = renderer.upload(source);
    EditState state = editBasic([](BasicSettings& b) { b.contrast = 30; });
    state.layers = {
        layer(LayerKind::invert, [](AdjustmentLayer& l) { l.visible = false; }),
        layer(LayerKind::invert, [](AdjustmentLayer& l) { l.opacity = 0; }),
        layer(LayerKind::shadowsHighlights,
              [](AdjustmentLayer& l) {
                  l.params.shadowsHighlights.shadowsAmount = 0;
                  l.params.shadowsHighlights.colorCorrection = 0;
              }),
        layer(LayerKind::lut,
              [](AdjustmentLayer& l) {
                  l.blendMode = BlendMode::multiply;
                  l.opacity = 50;
              }),
    };
    const Bitmap out = renderer.renderBitmap(tex, state, wholeImage(64, 64));
    renderer.dispose(tex);

    EXPECT_EQ(renderer.lastPasses(), (std::vector<std::string>{"input", "layer", "copy", "layer", "output"}));
    const double steps = maxStepsFromReference(source, out, [&](const Rgb& c) {
        const Rgb toned = developPixel(c, *state.basic);
        Rgb expected;
        for (int k = 0; k < 3; ++k) expected[k] = mix(toned[k], toned[k] * toned[k], 0.5);
        return std::vector<Rgb>{expected};
    });
    EXPECT_LE(steps, 1.5);
}

} // namespace
} // namespace brelo::test
