#pragma once

#include "model/bitmap.h"

#include <QByteArray>

namespace brelo {

// Decodes an AVIF still (Qt has no AVIF reader here) to straight RGBA8. Throws Error.
Bitmap decodeAvif(const QByteArray& bytes);

} // namespace brelo
