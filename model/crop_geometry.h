#pragma once

#include "bitmap.h"
#include "crop_transform.h"

namespace brelo {

// The geometry of a crop on a W × H source: quarter turns, the straightening angle,
// the inscribed frame and the crop rectangle's origin and pixel size.
struct CropGeometry {
    int turns;  // 0..3
    double rad; // straighten, radians
    int iw, ih; // inscribed frame
    double cx, cy; // crop origin, fractions of the inscribed frame
    int outW, outH;
};

CropGeometry cropGeometry(int width, int height, const CropTransform& crop);

// The crop applied to a rendered bitmap: bilinear, and fully transparent where a
// target pixel's centre falls outside the source. Without straightening, pixels are
// copied exactly. Runs on full-resolution exports, split across the cores.
Bitmap transformBitmap(const Bitmap& source, const CropTransform& crop);

// The exact inverse of transformBitmap's mapping, by nearest neighbour, on 16-bit
// RGBA samples; points outside the source take the nearest edge pixel. The identity
// crop hands the samples back without copying.
Samples16 resample16(Samples16 source, const CropTransform& crop);

} // namespace brelo
