#pragma once

#include "file_kinds.h"

#include "model/bitmap.h"

#include <QByteArray>

#include <optional>

namespace brelo {

// A decoded photo, upright (the file's orientation applied), straight RGBA8.
struct DecodedImage {
    Bitmap bitmap;
    int fullWidth = 0; // the photo's upright size, whatever size was decoded
    int fullHeight = 0;
};

// Decodes a standard photo file from its bytes: the built-in decoders (Qt's image
// reader, libavif for AVIF) with the orientation applied, falling back to the host's
// decoder by path for what they decline (TIFF among them). With `limit` > 0 the
// result's long edge is at most `limit`: codecs that can decode at a reduced scale
// (JPEG) do, the rest are reduced after decoding. Blocking. Throws Error.
DecodedImage decodeImage(const FileRef& file, const QByteArray& bytes, int limit = 0);

// An unchanged copy when the long edge is within `limit`, else reduced with
// high-quality resampling to max(1, round(side × limit / long edge)).
Bitmap downscale(const Bitmap& bitmap, int limit);

} // namespace brelo
