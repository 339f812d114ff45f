/*
 * Builds the default gradient stops, each with a freshly drawn id.
 */
#include "layer_params.h"

#include "ids.h"

namespace brelo {

std::vector<GradientStop> GradientMapParams::defaultStops()
{
    return {{newID(), 0, {0, 0, 0}}, {newID(), 1, {1, 1, 1}}};
}

} // namespace brelo
