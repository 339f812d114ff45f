/*
 * Runs one spatial adjustment layer over the working render target. A copy of the input is kept
 * first. Then either the HDR toning chain (unsharp mask, local contrast, colour controls) or the
 * shadows and highlights chain (one or two tone-recovery passes, colour controls) transforms the
 * input. A dissolve pass blends the result over the copy only when opacity or blend mode require
 * it. The helpers take a target by value and return a new one, and colorControls and dissolve hand
 * the target they consumed back to the Gpu's pool, so callers must use only the returned target.
 */
#include "render/spatial_layer.h"

#include "render/local_contrast.h"
#include "render/tone_recovery.h"

#include <algorithm>
#include <cmath>

namespace brelo {
namespace {

// Uniforms of the `controls` program; the defaults change nothing.
struct ColorControls {
    double exposure = 0;
    double power = 1;
    double vibrance = 0;
    double saturation = 1;
    double contrast = 1;
};

RenderTarget colorControls(Gpu& gpu, RenderTarget input, const ColorControls& c)
{
    // The output matches the input's size and precision, so the chain keeps a single format.
    RenderTarget output = gpu.pool.acquire(input.w, input.h, input.float32);
    Program& program = gpu.use("controls");
    gpu.bindTarget(program, "u_src", 0, input);
    program.set("u_exposure", float(c.exposure));
    program.set("u_power", float(c.power));
    program.set("u_vibrance", float(c.vibrance));
    program.set("u_saturation", float(c.saturation));
    program.set("u_contrast", float(c.contrast));
    gpu.draw(output);
    // The input returns to the pool only after the draw that samples it has been issued.
    gpu.pool.release(input);
    return output;
}

RenderTarget copyOf(Gpu& gpu, const RenderTarget& input)
{
    RenderTarget copy = gpu.pool.acquire(input.w, input.h, input.float32);
    Program& program = gpu.use("copy");
    gpu.bindTarget(program, "u_src", 0, input);
    program.set("u_halve", 0);
    gpu.draw(copy);
    // Unlike the other helpers, this does not release its input, so the caller ends up owning both
    // targets.
    return copy;
}

// The layer's blend (in encoded values) and opacity (in linear light) of `result`
// over `kept`; releases `result`.
RenderTarget dissolve(Gpu& gpu, const RenderTarget& kept, RenderTarget result, const AdjustmentLayer& layer)
{
    RenderTarget output = gpu.pool.acquire(kept.w, kept.h, kept.float32);
    Program& program = gpu.use("dissolve");
    gpu.bindTarget(program, "u_a", 0, kept);
    gpu.bindTarget(program, "u_b", 1, result);
    // Opacity runs 0..100 and becomes 0..1, so 50 gives 0.5.
    program.set("u_t", float(layer.opacity / 100));
    program.set("u_blend", static_cast<int>(layer.blendMode));
    gpu.draw(output);
    gpu.pool.release(result);
    return output;
}

// The radii are in thousandths of the reference long side.
RenderTarget shadowsHighlights(Gpu& gpu, RenderTarget target, const ShadowsHighlightsParams& p,
                               const RegionFrame& frame)
{
    // Converts thousandths of the long side into pixels: a 4000-pixel long side gives scale 4, so
    // a radius of 50 becomes 50·4·0.4 = 80 pixels, never below 1.
    const double scale = frame.longSide() / 1000;
    if (p.shadowsAmount > 0)
        target = highlightShadow(gpu, target, frame, p.shadowsAmount / 100, 1,
                                 std::max(1.0, p.shadowsRadius * scale * 0.4));
    if (p.highlightsAmount > 0)
        target = highlightShadow(gpu, target, frame, 0, 1 - p.highlightsAmount / 100,
                                 std::max(1.0, p.highlightsRadius * scale * 0.4));
    // Example: colorCorrection 50 with shadows 80 and highlights 40 gives 0.5·0.8 = 0.4, which
    // raises saturation to 1.24. The colour pass runs only when it or midtone contrast is
    // non-zero.
    const double correction = p.colorCorrection / 100 * std::max(p.shadowsAmount, p.highlightsAmount) / 100;
    if (correction != 0 || p.midtoneContrast != 0) {
        ColorControls controls;
        controls.saturation = 1 + 0.6 * correction;
        controls.contrast = 1 + p.midtoneContrast / 100 * 0.3;
        target = colorControls(gpu, target, controls);
    }
    return target;
}

RenderTarget hdrToning(Gpu& gpu, RenderTarget target, const HdrToningParams& p, const RegionFrame& frame)
{
    const double scale = frame.longSide() / 1000;
    if (p.strength > 0)
        target = unsharpMask(gpu, target, frame, std::max(2.0, p.radius * scale * 1.2), p.strength / 100 * 1.2);
    // Runs whatever the detail value is, at a fixed radius of 2.5 thousandths of the long side.
    target = localContrast(gpu, target, frame, p.detail / 100, 2.5 * scale, 0.8);
    if (p.exposure != 0 || p.gamma != 1 || p.vibrance != 0 || p.saturation != 0) {
        ColorControls controls;
        controls.exposure = p.exposure;
        // Gamma is floored at 0.1, so the power never exceeds 10; gamma 2 gives power 0.5.
        controls.power = 1 / std::max(0.1, p.gamma);
        controls.vibrance = p.vibrance / 100;
        controls.saturation = 1 + p.saturation / 100;
        target = colorControls(gpu, target, controls);
    }
    return target;
}

} // namespace

RenderTarget spatialLayer(Gpu& gpu, RenderTarget input, const AdjustmentLayer& layer, const RegionFrame& frame)
{
    // The copy must be made before the layer passes, because they consume the input.
    const RenderTarget kept = copyOf(gpu, input);
    RenderTarget result = layer.kind == LayerKind::hdrToning
                              ? hdrToning(gpu, input, layer.params.hdrToning, frame)
                              : shadowsHighlights(gpu, input, layer.params.shadowsHighlights, frame);
    // Opacity of 99.9 or more counts as full, so with the normal blend the dissolve pass is
    // skipped.
    if (layer.opacity < 99.9 || layer.blendMode != BlendMode::normal) result = dissolve(gpu, kept, result, layer);
    gpu.pool.release(kept);
    return result;
}

} // namespace brelo
