#pragma once

#include "model/bitmap.h"

#include <string>

namespace brelo::host {

// Writes a baseline 16-bit RGB TIFF (little-endian, uncompressed, alpha dropped).
// The target is replaced only once the whole file is written: a failed write leaves
// whatever was there before. Blocking. Throws Error.
void writeTiff16(const std::string& path, const Samples16& rgba);

} // namespace brelo::host
