#pragma once

#include "render/gpu.h"

namespace brelo {

// A Gaussian blur of `input` with σ in pixels of `input`, shared by every
// neighbourhood pass. Large radii are applied on a half-size pyramid, so the result
// may be smaller than the input: read it with sampleBicubic. The input stays with
// the caller.
RenderTarget blur(Gpu& gpu, const RenderTarget& input, double sigma);

} // namespace brelo
