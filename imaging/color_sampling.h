#pragma once

#include "model/bitmap.h"
#include "model/records.h"

namespace brelo {

// The mean colour of the 5 × 5 block around a point (x, y normalised 0..1 from the
// left and top, clamped); block pixels outside the bitmap or fully transparent are
// left out. Display-encoded.
RGBColor sampleColor(const Bitmap& bitmap, double x, double y);

// Mean and spread of Y, Cb, Cr (display-encoded values) over a 256-px copy; the
// spread is at least 0.0001.
ColorStats colorStats(const Bitmap& bitmap);

} // namespace brelo
