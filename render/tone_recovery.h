#pragma once

#include "model/basic_settings.h"
#include "render/gpu.h"
#include "render/region_frame.h"

namespace brelo {

// The `hs` pass on `input` (which it releases, placed by `frame`): shadow lift
// `shadow` (−1..1) and highlight recovery `highlight` (0..1, 1 = none), weighted by a
// blur of σ pixels (never below 1).
RenderTarget highlightShadow(Gpu& gpu, RenderTarget input, const RegionFrame& frame, double shadow, double highlight,
                             double sigma);

// The basic settings' tone recovery (`shadows`, negative `highlights`), its radius
// from the frame's reference long side; `input` back unchanged when neither asks
// for it.
RenderTarget toneRecovery(Gpu& gpu, RenderTarget input, const BasicSettings& basic, const RegionFrame& frame);

} // namespace brelo
