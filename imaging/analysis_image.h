#pragma once

#include "model/bitmap.h"

namespace brelo {

// The reduced copy every measurement reads: long edge at most `limit` (a bitmap
// within the limit keeps its size), smoothly resampled.
Bitmap downscaleForAnalysis(const Bitmap& bitmap, int limit);

} // namespace brelo
