#pragma once

#include "render/render_types.h"

#include <algorithm>
#include <cmath>

namespace brelo {

// Where a render's working targets lie in its reference image, in their own
// orientation (bottom row first). Neighbourhood passes take their radii from the
// reference's long side and lay their blur pyramids on the reference's pixel grid,
// so that a region (an export tile, a zoomed detail) blurs like the same pixels of
// the whole image.
struct RegionFrame {
    int left = 0;   // reference columns left of the region
    int bottom = 0; // reference rows below the region
    int refWidth = 0;
    int refHeight = 0;

    double longSide() const { return std::max(refWidth, refHeight); }
};

// The frame of a processed region of `height` rows whose top-left pixel lies at the
// options' origin (on the nearest reference pixel).
inline RegionFrame regionFrame(const RenderOptions& options, int height)
{
    const int top = int(std::lround(options.originY));
    return {int(std::lround(options.originX)), options.refHeight - top - height, options.refWidth, options.refHeight};
}

} // namespace brelo
