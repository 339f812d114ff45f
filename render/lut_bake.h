#pragma once

#include "model/edit_state.h"
#include "render/gpu.h"

#include <vector>

namespace brelo {

// The colour part of the edit baked into an n-point lattice: n³ RGBA values in cube
// file order (red fastest, then green, then blue), sRGB-encoded, 0..1. Only
// per-pixel work takes part: exposure, white balance, basic tone and the visible
// per-pixel layers; no neighbourhood pass.
std::vector<float> buildLUT(Gpu& gpu, const EditState& state, int n);

} // namespace brelo
