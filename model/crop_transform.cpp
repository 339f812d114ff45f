/*
 * A null crop counts as identity. Position and size use a tolerance of 0.0001, straightening uses
 * 0.001 degrees, and quarter turns count modulo 4.
 */
#include "crop_transform.h"

#include <cmath>

namespace brelo {

bool isIdentityCrop(const CropTransform* crop)
{
    if (!crop) return true;
    return std::abs(crop->x) < 0.0001 && std::abs(crop->y) < 0.0001 && std::abs(crop->width - 1) < 0.0001 &&
           std::abs(crop->height - 1) < 0.0001 && std::abs(crop->straighten) < 0.001 && crop->quarterTurns % 4 == 0 &&
           !crop->flipH && !crop->flipV;
}

} // namespace brelo
