#include "raw_orientation.h"

namespace brelo::host {

OrientedWalk orientedWalk(int exifOrientation, int sourceWidth, int sourceHeight)
{
    const std::ptrdiff_t w = sourceWidth;
    const std::ptrdiff_t h = sourceHeight;
    const std::ptrdiff_t lastRow = (h - 1) * w;
    switch (exifOrientation) {
    case 2: return {sourceWidth, sourceHeight, w - 1, -1, w}; // (W-1-c, r)
    case 3: return {sourceWidth, sourceHeight, lastRow + w - 1, -1, -w}; // (W-1-c, H-1-r)
    case 4: return {sourceWidth, sourceHeight, lastRow, 1, -w}; // (c, H-1-r)
    case 5: return {sourceHeight, sourceWidth, 0, w, 1}; // (r, c)
    case 6: return {sourceHeight, sourceWidth, lastRow, -w, 1}; // (r, H-1-c)
    case 7: return {sourceHeight, sourceWidth, lastRow + w - 1, -w, -1}; // (W-1-r, H-1-c)
    case 8: return {sourceHeight, sourceWidth, w - 1, w, -1}; // (W-1-r, c)
    default: return {sourceWidth, sourceHeight, 0, 1, w}; // (c, r)
    }
}

int exifOrientationFromFlip(int flip)
{
    // Inverse of the decoder's EXIF-to-flip table; raw files mostly give 0, 3, 5, 6.
    static constexpr int kExifOfFlip[8] = {1, 2, 4, 3, 5, 8, 6, 7};
    return flip >= 0 && flip < 8 ? kExifOfFlip[flip] : 1;
}

} // namespace brelo::host
