#pragma once

namespace brelo {

// Crop, straighten, quarter turns and flips; the geometry lives in crop_geometry.h.
struct CropTransform {
    double x = 0;      // left edge, fraction of the inscribed frame's width
    double y = 0;      // top edge, fraction of its height
    double width = 1;  // fraction
    double height = 1; // fraction
    double straighten = 0; // degrees, positive clockwise
    int quarterTurns = 0;  // clockwise; any integer, taken modulo 4
    bool flipH = false;
    bool flipV = false;

    bool operator==(const CropTransform&) const = default;
};

inline CropTransform defaultCrop() { return {}; }

// Within a small tolerance of the identity; the geometry is skipped entirely then.
bool isIdentityCrop(const CropTransform* crop);
inline bool isIdentityCrop(const CropTransform& crop) { return isIdentityCrop(&crop); }

} // namespace brelo
