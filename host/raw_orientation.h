#pragma once

#include <cstddef>

namespace brelo::host {

// How to walk a row-major source image so that the pixels come out upright: the
// target is width × height, target pixel (c, r) is source pixel
// start + c * colStep + r * rowStep (in pixels).
struct OrientedWalk {
    int width = 0;
    int height = 0;
    std::ptrdiff_t start = 0;
    std::ptrdiff_t colStep = 0;
    std::ptrdiff_t rowStep = 0;
};

// The walk for an EXIF orientation (1 to 8) of a sourceWidth × sourceHeight image;
// any other value counts as 1 (normal). 5 to 8 swap the sides.
OrientedWalk orientedWalk(int exifOrientation, int sourceWidth, int sourceHeight);

// The raw decoder reports orientation as a flip code (bit 4: transpose, 2: mirror
// top-bottom, 1: mirror left-right, applied in that order); this is its EXIF number.
int exifOrientationFromFlip(int flip);

} // namespace brelo::host
