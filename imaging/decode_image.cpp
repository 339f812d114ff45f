/*
 * Turns the bytes of a photo file into an upright RGBA Bitmap, plus the photo's full upright size.
 * decodeBuiltIn uses libavif for files named .avif and Qt's reader for the rest. It returns
 * nothing when Qt cannot read the data or the data is TIFF, and decodeImage then falls back to the
 * host decoder by path. Qt decodes at the reduced size when it knows the stored size. The other
 * routes decode at full size and go through downscale, which uses the same rounding in
 * reducedSize.
 */
#include "decode_image.h"

#include "avif_decoder.h"

#include "host/image_decoder.h"
#include "host/qimage_bitmap.h"
#include "model/error.h"

#include <QBuffer>
#include <QImageReader>

#include <algorithm>
#include <cmath>

namespace brelo {

namespace {

// Large photos decode to more than Qt's default 256 MiB allocation limit.
constexpr int kAllocationLimitMiB = 2048;

QSize reducedSize(QSize size, int limit)
{
    const int longEdge = std::max(size.width(), size.height());
    if (limit <= 0 || longEdge <= limit) return size;
    const double r = static_cast<double>(limit) / longEdge;
    return {std::max(1, static_cast<int>(std::floor(size.width() * r + 0.5))),
            std::max(1, static_cast<int>(std::floor(size.height() * r + 0.5)))};
}

// ICO files hold several sizes; show the largest, as viewers do.
void jumpToLargestImage(QImageReader& reader)
{
    int best = 0;
    qint64 bestArea = -1;
    for (int i = 0; i < reader.imageCount(); ++i) {
        // Stops scanning at the first image the reader cannot reach.
        if (!reader.jumpToImage(i)) break;
        const qint64 area = qint64(reader.size().width()) * reader.size().height();
        // The strict comparison keeps the earlier image when two have the same area.
        if (area > bestArea) bestArea = area, best = i;
    }
    reader.jumpToImage(best);
}

// libjpeg only warns about a premature end and fills the rest with grey; a photo
// editor must refuse it instead. Padding after the end marker is allowed.
bool jpegIsComplete(const QByteArray& bytes)
{
    // Trailing zero and 0xFF bytes count as padding and are skipped before looking for the FF D9
    // end marker.
    qsizetype end = bytes.size();
    while (end > 0 && (bytes[end - 1] == '\0' || bytes[end - 1] == '\xFF')) --end;
    return end >= 2 && bytes[end - 2] == '\xFF' && bytes[end - 1] == '\xD9';
}

// The built-in route; nothing when these decoders decline the file.
std::optional<DecodedImage> decodeBuiltIn(const FileRef& file, const QByteArray& bytes, int limit)
{
    // AVIF is recognised only by the extension of the name or the path, and it never reaches Qt's
    // reader.
    if (extensionOf(file.name) == "avif" || extensionOf(file.path) == "avif") {
        Bitmap full = decodeAvif(bytes);
        const int w = full.width, h = full.height;
        // The full size is taken before downscale, which may return a smaller copy.
        return DecodedImage{downscale(full, limit), w, h};
    }
    QByteArray data = bytes; // shares, no copy
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    reader.setAllocationLimit(kAllocationLimitMiB);
    // TIFF is declined here so that the host decoder handles it instead.
    if (!reader.canRead() || reader.format() == "tiff") return std::nullopt;
    // Runs before size() is read below, so the stored size belongs to the chosen image.
    if (reader.format() == "ico") jumpToLargestImage(reader);
    if (reader.format() == "jpeg" && !jpegIsComplete(bytes))
        throw Error("Could not decode \"" + file.name + "\": the JPEG data is truncated");

    const QSize stored = reader.size();
    const QSize target = reducedSize(stored, limit);
    // Setting the target size before read() lets the JPEG decoder decode at reduced scale; with an
    // invalid stored size, scaling waits until after the read.
    if (stored.isValid() && target != stored) reader.setScaledSize(target); // JPEG: DCT scaling first
    QImage image = reader.read();
    if (image.isNull()) return std::nullopt;
    // When a 90° rotation is applied, the stored width and height swap in the upright result.
    const bool swapped = reader.transformation().testFlag(QImageIOHandler::TransformationRotate90);
    const QSize full = stored.isValid() ? (swapped ? stored.transposed() : stored) : image.size();
    Bitmap bitmap = host::toBitmap(std::move(image));
    // A reader that reported no size decoded at full size, so the limit is applied afterwards.
    if (!stored.isValid()) bitmap = downscale(bitmap, limit);
    return DecodedImage{std::move(bitmap), full.width(), full.height()};
}

} // namespace

DecodedImage decodeImage(const FileRef& file, const QByteArray& bytes, int limit)
{
    if (auto decoded = decodeBuiltIn(file, bytes, limit)) return std::move(*decoded);
    // Without a path the host decoder has nothing to open, so unsupported in-memory data stops
    // here.
    if (file.path.empty()) throw Error("Could not decode \"" + file.name + "\": unsupported image data");
    Bitmap full = host::decodeImageFile(file.path);
    const int w = full.width, h = full.height;
    return {downscale(full, limit), w, h};
}

Bitmap downscale(const Bitmap& bitmap, int limit)
{
    const QSize target = reducedSize({bitmap.width, bitmap.height}, limit);
    if (target == QSize(bitmap.width, bitmap.height)) return bitmap;
    return host::toBitmap(host::imageView(bitmap).scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

} // namespace brelo
