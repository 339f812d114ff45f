#pragma once

#include "export_format.h"

#include "model/edit_state.h"
#include "render/renderer.h"

#include <functional>
#include <string>

namespace brelo {

// How the result is encoded; its size is the source's (see exportLimit).
struct ExportSettings {
    ExportFormat format = ExportFormat::jpeg;
    double quality = 0.92; // 0..1, JPEG and WebP only
};

// Called after each rendered tile with the count done and the total: the place to
// let an event loop run (repaint, toasts) or to show progress.
using TileCallback = std::function<void(int tilesDone, int tileCount)>;

// The export proper, from a source already at the export size (see exportLimit):
// renders `state` in tiles into one full-size result, frees the source and the
// renderer's spare targets, applies the crop, then encodes and writes `path` (JPEG,
// WebP and PNG through Qt's encoders; TIFF as 16-bit RGB). Takes the source: it is
// disposed once the tiles are done, also on failure. The file is replaced only once
// it is complete. On the renderer's thread; blocking. Throws Error naming the path.
void exportPhoto(Renderer& renderer, SourceTexture source, const EditState& state, const ExportSettings& settings,
                 const std::string& path, const TileCallback& afterTile = {});

} // namespace brelo
