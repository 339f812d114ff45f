#pragma once

#include "model/bitmap.h"

#include <string>

namespace brelo::host {

// Decodes the first image of a PNG, JPEG, GIF, WebP, TIFF, BMP or ICO file, the
// decoder chosen by the file name's extension (no content sniffing), to straight
// RGBA8. The file's orientation tag is not applied. Blocking. Throws Error.
Bitmap decodeImageFile(const std::string& path);

} // namespace brelo::host
