#include "render/process.h"

#include "render/basic_tone.h"
#include "render/effect_passes.h"
#include "render/input_pass.h"
#include "render/pixel_segment.h"
#include "render/spatial_layer.h"
#include "render/tone_recovery.h"

#include <vector>

namespace brelo {
namespace {

RenderTarget readRegion(Gpu& gpu, const SourceTexture& source, const PixelRect& region, const BasicSettings& basic)
{
    const float w = float(source.width);
    const float h = float(source.height);
    return inputPass(gpu, source.tex,
                     {float(region.x) / w, float(region.y) / h, float(region.w) / w, float(region.h) / h}, region.w,
                     region.h, false, basic);
}

// Basic tone and the layers, bottom layer first. Per-pixel layers gather into a run
// that a spatial layer flushes before its own passes; the basic tone pass leads the
// first run, so it runs exactly once, before every layer.
RenderTarget layerStack(Gpu& gpu, RenderTarget target, const EditState& state, const RegionFrame& frame)
{
    std::vector<LayerUniforms> run;
    if (!basicToneIsIdle(*state.basic)) run.push_back(basicToneUniforms(*state.basic));
    for (const auto& layer : state.layers) {
        if (!layerIsActive(*layer)) continue;
        if (isSpatialKind(layer->kind)) {
            target = pixelSegment(gpu, target, run);
            run.clear();
            target = spatialLayer(gpu, target, *layer, frame);
        } else {
            run.push_back(layerUniforms(*layer, gpu.luts));
        }
    }
    return pixelSegment(gpu, target, run);
}

} // namespace

PixelRect sourceRegion(const SourceTexture& source, const RenderOptions& options)
{
    return options.srcRect.value_or(PixelRect{0, 0, source.width, source.height});
}

RenderTarget process(Gpu& gpu, const SourceTexture& source, const EditState& state, const RenderOptions& options)
{
    const BasicSettings& basic = *state.basic;
    const PixelRect region = sourceRegion(source, options);
    const RegionFrame frame = regionFrame(options, region.h);
    RenderTarget target = readRegion(gpu, source, region, basic);
    target = toneRecovery(gpu, target, basic, frame);
    target = detailPasses(gpu, target, basic, frame);
    target = layerStack(gpu, target, state, frame);
    target = finishPass(gpu, target, basic, options);
    return target;
}

} // namespace brelo
