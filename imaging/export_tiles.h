#pragma once

#include "render/render_types.h"

#include <optional>
#include <vector>

namespace brelo {

inline constexpr int kExportTileSize = 2048;
// Context around each tile for the neighbourhood passes, as a share of the long edge.
inline constexpr double kExportTileMargin = 0.035;

// The long edge of an export source: the requested maximum side capped by the GPU's
// largest texture; without a maximum side, the GPU's limit alone. Throws Error for a
// maximum side below 1.
int exportLimit(std::optional<int> maxSide, int maxTextureSize);

// round(long edge × 3.5 %).
int exportTileMargin(int width, int height);

// One tile of a width × height export: where it lands in the result, and the render
// options that make it exactly that part of the whole image (the source window
// widened by the margin, clipped at the edges; the reference size and origin of the
// whole image, so radii, vignette and grain match across tiles).
struct ExportTile {
    PixelRect target;
    RenderOptions options;
};

// The tiles row by row, top to bottom, each row left to right.
std::vector<ExportTile> planExportTiles(int width, int height);

} // namespace brelo
