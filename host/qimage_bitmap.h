#pragma once

#include "model/bitmap.h"

#include <QImage>

namespace brelo::host {

// A copy of the image as straight (not premultiplied) RGBA8.
Bitmap toBitmap(QImage image);

// A QImage viewing the bitmap's pixels without copying; valid while the bitmap lives
// and is not resized.
QImage imageView(const Bitmap& bitmap);

} // namespace brelo::host
