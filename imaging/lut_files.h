#pragma once

#include "model/edit_state.h"
#include "render/renderer.h"

namespace brelo {

// Reads and registers the cube file of every Color Lookup layer whose path is not yet
// registered with the renderer. A file that cannot be read or parsed is skipped: its
// layer then passes the image through. Blocking (small files).
void registerLayerLuts(Renderer& renderer, const EditState& state);

} // namespace brelo
