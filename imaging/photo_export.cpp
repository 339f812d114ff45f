/*
 * Renders a full-size export in tiles, copies each tile into one result buffer, releases the
 * source and spare targets, then crops and writes the result. Formats with an encoder take an
 * 8-bit render that is cropped and encoded. A format without one takes a 16-bit render that is
 * resampled with the crop and written as TIFF. The two values overloads let one template copy rows
 * of either pixel type.
 */
#include "photo_export.h"

#include "encode_image.h"
#include "export_tiles.h"

#include "host/file_io.h"
#include "host/tiff_writer.h"
#include "model/crop_geometry.h"
#include "model/error.h"

#include <algorithm>
#include <cmath>

namespace brelo {

namespace {

std::vector<std::uint8_t>& values(Bitmap& image) { return image.pixels; }
std::vector<std::uint16_t>& values(Samples16& image) { return image.samples; }

// Each tile is copied into the one full-size result as it arrives, so only a tile
// and the result are ever held.
template <class Pixels> // Bitmap (8 bits) or Samples16 (16 bits)
Pixels renderTiled(Renderer& renderer, const SourceTexture& source, const EditState& state, int bits,
                   const TileCallback& afterTile)
{
    const int w = source.width;
    Pixels result;
    result.width = w;
    result.height = source.height;
    // Four samples per pixel (RGBA); the products are taken in size_t to avoid int overflow on
    // large exports.
    values(result).resize(std::size_t(w) * std::size_t(source.height) * 4);
    const auto tiles = planExportTiles(w, source.height);
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        const PixelRect& at = tiles[i].target;
        // std::get throws std::bad_variant_access if the renderer returns the other pixel type, so
        // `bits` must match Pixels: 16 for Samples16, 8 for Bitmap.
        Pixels tile = std::get<Pixels>(renderer.renderPixels(source, state, tiles[i].options, bits));
        // Row y of a tile starts at y × tile width × 4 in the tile and at ((target top + y) × full
        // width + target left) × 4 in the result. For example, the second tile of a 5000-wide
        // image starts each row at x = 2048.
        for (int y = 0; y < at.h; ++y)
            std::copy_n(values(tile).begin() + std::size_t(y) * at.w * 4, std::size_t(at.w) * 4,
                        values(result).begin() + (std::size_t(at.y + y) * w + at.x) * 4);
        // Counts are 1-based and reported after the copy, so the last call has tilesDone equal to
        // tileCount.
        if (afterTile) afterTile(int(i) + 1, int(tiles.size()));
    }
    return result;
}

// Frees the source and the pooled targets however the render ends.
class SourceRelease {
public:
    SourceRelease(Renderer& renderer, const SourceTexture& source) : renderer_(renderer), source_(source) {}
    // Runs when the render lambdas in exportPhoto leave scope, including when a render throws.
    ~SourceRelease()
    {
        renderer_.dispose(source_);
        renderer_.trim();
    }
    SourceRelease(const SourceRelease&) = delete;
    SourceRelease& operator=(const SourceRelease&) = delete;

private:
    Renderer& renderer_;
    SourceTexture source_;
};

QByteArray encode(const Bitmap& image, const ExportFormatInfo& format, double quality, const std::string& path)
{
    try {
        // A quality of 0.92 becomes 92; -1 is passed for formats that take no quality.
        return encodeImage(image, format.encoder, format.usesQuality ? static_cast<int>(std::lround(quality * 100)) : -1);
    } catch (const Error& e) {
        // Rethrows with the path, so the message names the file that failed.
        throw Error("Could not export \"" + path + "\": " + e.what());
    }
}

} // namespace

void exportPhoto(Renderer& renderer, SourceTexture source, const EditState& state, const ExportSettings& settings,
                 const std::string& path, const TileCallback& afterTile)
{
    const ExportFormatInfo& format = formatInfo(settings.format);
    const CropTransform& crop = state.crop;
    if (!format.encoder) {
        // The immediately invoked lambda closes the release's scope as soon as rendering returns,
        // so the source and pooled targets are freed before resampling and writing.
        Samples16 samples = [&] {
            const SourceRelease release(renderer, source);
            return renderTiled<Samples16>(renderer, source, state, 16, afterTile);
        }();
        host::writeTiff16(path, resample16(std::move(samples), crop));
        return;
    }
    Bitmap image = [&] {
        const SourceRelease release(renderer, source);
        return renderTiled<Bitmap>(renderer, source, state, 8, afterTile);
    }();
    // The crop runs on the CPU, on the full-size bitmap, after the source has been freed.
    if (!isIdentityCrop(crop)) image = transformBitmap(image, crop);
    host::writeFile(path, encode(image, format, settings.quality, path));
}

} // namespace brelo
