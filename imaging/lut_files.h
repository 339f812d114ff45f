#pragma once

#include "model/edit_state.h"
#include "render/renderer.h"

#include <QByteArray>

#include <string>

namespace brelo {

// Parses cube text and registers it under `path`, its key. Throws Error when the
// text is no 3D LUT.
void registerLut(Renderer& renderer, const std::string& path, const QByteArray& text);

// Reads and registers the cube file of every Color Lookup layer whose path is not yet
// registered with the renderer. A file that cannot be read or parsed is skipped: its
// layer then passes the image through. Blocking (small files).
void registerLayerLuts(Renderer& renderer, const EditState& state);

} // namespace brelo
