#pragma once

#include "render/gpu.h"
#include "render/render_types.h"

namespace brelo {

// Row order of the output pass's drawing.
enum class OutputRows { bottomFirst, topFirst };

// The `output` program: `window` of `input` (its pixels, origin top left) resampled
// to outW × outH, sRGB-encoded and clamped, drawn into framebuffer `fbo`.
void outputPass(Gpu& gpu, const RenderTarget& input, const PixelRect& window, int outW, int outH, GLuint fbo,
                OutputRows rows);

} // namespace brelo
