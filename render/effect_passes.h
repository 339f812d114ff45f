#pragma once

#include "model/adjustment_layer.h"
#include "model/basic_settings.h"
#include "render/gpu.h"
#include "render/render_types.h"

namespace brelo {

// The places of the detail and effect passes in the pass order. Not drawn yet: each
// returns its input unchanged.

// Texture, clarity, positive dehaze, noise reduction and sharpening.
RenderTarget detailPasses(Gpu& gpu, RenderTarget input, const BasicSettings& basic, double refLongSide);
// One spatial layer (shadowsHighlights, hdrToning) with its blend and opacity.
RenderTarget spatialLayer(Gpu& gpu, RenderTarget input, const AdjustmentLayer& layer, double refLongSide);
// Vignette and grain, placed in reference-image pixels.
RenderTarget finishPass(Gpu& gpu, RenderTarget input, const BasicSettings& basic, const RenderOptions& options);

} // namespace brelo
