#pragma once

#include "model/bitmap.h"

#include <QByteArray>

namespace brelo {

// Encodes with Qt's image writer; `format` is its name ("jpeg", "webp", "png"),
// `quality` 0..100 or -1 for the encoder's default (PNG reads it as a compression
// level). Throws Error "Could not encode as {format}: {the writer's words}".
QByteArray encodeImage(const Bitmap& image, const char* format, int quality = -1);

} // namespace brelo
