/*
 * Shrinks a bitmap so that its long edge fits a limit, keeping the original when no resize is
 * needed and otherwise resampling smoothly through a QImage view.
 */
#include "analysis_image.h"

#include "host/qimage_bitmap.h"

#include <algorithm>
#include <cmath>

namespace brelo {

Bitmap downscaleForAnalysis(const Bitmap& bitmap, int limit)
{
    // The scale never exceeds 1, so small bitmaps are not enlarged. 4000 × 3000 with limit 256
    // gives 0.064 and a 256 × 192 result.
    const double scale = std::min(1.0, static_cast<double>(limit) / std::max(bitmap.width, bitmap.height));
    const int w = std::max(1, static_cast<int>(std::floor(bitmap.width * scale + 0.5)));
    const int h = std::max(1, static_cast<int>(std::floor(bitmap.height * scale + 0.5)));
    // Rounding can land back on the original size even below scale 1; the input is then returned
    // unchanged.
    if (w == bitmap.width && h == bitmap.height) return bitmap;
    return host::toBitmap(host::imageView(bitmap).scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

} // namespace brelo
