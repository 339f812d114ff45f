#pragma once

#include "model/edit_state.h"
#include "render/renderer.h"

#include <string>

namespace brelo {

inline constexpr int kDefaultLUTSize = 33;

// Bakes the colour and tone pipeline of `state` into an n-point cube LUT and writes
// it to `path`, titled with the file's base name. The file is replaced only once
// complete. Register the state's LUT layers first (registerLayerLuts). On the
// renderer's thread; blocking. Throws Error for n below 2 or a failed write.
void exportLUTFile(Renderer& renderer, const EditState& state, const std::string& path, int n = kDefaultLUTSize);

} // namespace brelo
