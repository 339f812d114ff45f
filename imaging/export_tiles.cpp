/*
 * Turns an export size into a grid of tiles at most 2048 pixels a side, each with the render
 * options that produce it, and caps the export's long edge. Each tile's source window is widened
 * by a margin for context and clipped at the image edges. The window is then cropped back to the
 * tile, so neighbourhood passes see surrounding pixels while the output covers exactly the tile.
 */
#include "export_tiles.h"

#include "model/error.h"

#include <algorithm>
#include <cmath>

namespace brelo {

int exportLimit(std::optional<int> maxSide, int maxTextureSize)
{
    if (!maxSide) return maxTextureSize;
    if (*maxSide < 1) throw Error("The maximum side must be at least 1 pixel, not " + std::to_string(*maxSide));
    return std::min(*maxSide, maxTextureSize);
}

int exportTileMargin(int width, int height)
{
    // Rounds half up: a 4000 × 3000 image gives 4000 × 0.035 = 140 pixels of margin.
    return static_cast<int>(std::floor(std::max(width, height) * kExportTileMargin + 0.5));
}

std::vector<ExportTile> planExportTiles(int width, int height)
{
    const int margin = exportTileMargin(width, height);
    std::vector<ExportTile> tiles;
    for (int top = 0; top < height; top += kExportTileSize) {
        for (int left = 0; left < width; left += kExportTileSize) {
            // Tiles on the right and bottom edges are shorter: a width of 5000 gives tile widths
            // 2048, 2048 and 904.
            const PixelRect target{left, top, std::min(kExportTileSize, width - left),
                                   std::min(kExportTileSize, height - top)};
            const int x0 = std::max(0, left - margin);
            const int y0 = std::max(0, top - margin);
            const int x1 = std::min(width, left + target.w + margin);
            const int y1 = std::min(height, top + target.h + margin);
            RenderOptions options;
            options.refWidth = width;
            options.refHeight = height;
            options.originX = x0;
            options.originY = y0;
            options.srcRect = PixelRect{x0, y0, x1 - x0, y1 - y0};
            // The crop is measured inside the widened window, so a tile at the left edge (x0 = 0)
            // crops from 0 while an inner tile crops from the margin.
            options.crop = PixelRect{left - x0, top - y0, target.w, target.h};
            options.outWidth = target.w;
            options.outHeight = target.h;
            tiles.push_back({target, options});
        }
    }
    return tiles;
}

} // namespace brelo
