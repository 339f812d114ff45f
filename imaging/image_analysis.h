#pragma once

#include "histogram.h"

#include "model/bitmap.h"

#include <nlohmann/json.hpp>

namespace brelo {

// The analysis members of the agents' image analysis for an image and the histogram
// of it as shown: clipping shares, 16-bin histograms, the tone report and, with
// `withColorStats`, the YCbCr mean and spread.
nlohmann::json imageAnalysisJson(const Bitmap& image, const Histogram& histogram, bool withColorStats);

// The histogram used when none was rendered: of the image reduced to 512 px.
Histogram analysisHistogram(const Bitmap& image);

} // namespace brelo
