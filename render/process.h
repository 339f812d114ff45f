#pragma once

#include "model/edit_state.h"
#include "render/gpu.h"
#include "render/render_types.h"

namespace brelo {

// The whole pass chain from the source to the processed working target (the region's
// size, bottom row first), which the caller releases after its output pass.
RenderTarget process(Gpu& gpu, const SourceTexture& source, const EditState& state, const RenderOptions& options);

// The processed region: `srcRect`, or the whole source.
PixelRect sourceRegion(const SourceTexture& source, const RenderOptions& options);

} // namespace brelo
