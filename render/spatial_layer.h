#pragma once

#include "model/adjustment_layer.h"
#include "render/gpu.h"
#include "render/region_frame.h"

namespace brelo {

// One spatial layer (shadowsHighlights, hdrToning) at its place in the stack: its
// neighbourhood and colour passes, then its blend mode and opacity against a copy of
// its input. Releases `input` and returns the new working target.
RenderTarget spatialLayer(Gpu& gpu, RenderTarget input, const AdjustmentLayer& layer, const RegionFrame& frame);

} // namespace brelo
