/*
 * Copies a QImage into a Bitmap after converting it to RGBA8888, and wraps a Bitmap's pixel buffer
 * in a QImage without copying.
 */
#include "qimage_bitmap.h"

#include <cstring>

namespace brelo::host {

Bitmap toBitmap(QImage image)
{
    image.convertTo(QImage::Format_RGBA8888);
    Bitmap bitmap(image.width(), image.height());
    const auto rowBytes = static_cast<std::size_t>(bitmap.width) * 4;
    // Copied row by row because a QImage scan line may be padded beyond width × 4 bytes.
    for (int y = 0; y < bitmap.height; ++y) std::memcpy(bitmap.pixel(0, y), image.constScanLine(y), rowBytes);
    return bitmap;
}

QImage imageView(const Bitmap& bitmap)
{
    return QImage(bitmap.pixels.data(), bitmap.width, bitmap.height, bitmap.width * 4, QImage::Format_RGBA8888);
}

} // namespace brelo::host
