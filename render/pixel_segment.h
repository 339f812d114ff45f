#pragma once

#include "render/gpu.h"
#include "render/layer_uniforms.h"

#include <span>

namespace brelo {

// A run of per-pixel passes of the `layer` program, in order, each into a new target
// of the input's size and format; every input goes back to the pool as soon as it is
// read. An empty run returns `input` itself.
RenderTarget pixelSegment(Gpu& gpu, RenderTarget input, std::span<const LayerUniforms> passes);

} // namespace brelo
