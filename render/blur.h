#pragma once

#include "render/gpu.h"
#include "render/region_frame.h"

#include <array>

namespace brelo {

// A blurred copy of a working target: a level of the blur pyramid, and where the
// input's texture coordinates land on it.
struct Blurred {
    RenderTarget target;
    std::array<float, 4> uvMap{0, 0, 1, 1}; // level uv = uvMap.xy + input uv · uvMap.zw
};

// A Gaussian blur of `input` (a working target placed by `frame`) with σ in pixels
// of `input`, shared by every neighbourhood pass. Large radii are applied on a
// half-size pyramid laid on the reference image's grid, so that every region of the
// image halves the same 2 × 2 blocks; the result may be smaller than the input and
// cover a little more than it: read it with sampleBicubic through uvMap. The input
// stays with the caller.
Blurred blur(Gpu& gpu, const RenderTarget& input, double sigma, const RegionFrame& frame);

// Binds `blurred` for the `u_blur` sampler and its `u_blurMap` of `program`.
void bindBlurred(Gpu& gpu, Program& program, int unit, const Blurred& blurred);

} // namespace brelo
