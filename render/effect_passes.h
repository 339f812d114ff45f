#pragma once

#include "model/basic_settings.h"
#include "render/gpu.h"
#include "render/region_frame.h"
#include "render/render_types.h"

namespace brelo {

// The basic settings' detail and effect passes at their places in the pass order.
// Each takes `input` (released once consumed) and returns the new working target, or
// `input` itself when its settings are neutral.

// Texture, clarity, positive dehaze, noise reduction and sharpening, radii scaled by
// the reference long side.
RenderTarget detailPasses(Gpu& gpu, RenderTarget input, const BasicSettings& basic, const RegionFrame& frame);

// Vignette and grain, placed in reference-image pixels so that tiles and zoomed
// details line up with the whole image.
RenderTarget finishPass(Gpu& gpu, RenderTarget input, const BasicSettings& basic, const RenderOptions& options);

// The grain's cell size in reference pixels for a reference long side S.
double grainScale(double grainSize, double refLongSide);

} // namespace brelo
