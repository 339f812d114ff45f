#pragma once

#include "model/basic_settings.h"
#include "render/gpu.h"

#include <array>

namespace brelo {

// The `input` program into a new w × h target: sample `source` over `uvRect` (x, y,
// width, height in texture coordinates, origin top left; a negative height reads
// rows bottom up, i.e. without the flip), then exposure and white-balance gains.
RenderTarget inputPass(Gpu& gpu, GLuint source, std::array<float, 4> uvRect, int w, int h, bool float32,
                       const BasicSettings& basic);

} // namespace brelo
