/*
 * Binds each of the 25 basic settings to its JSON key, a pointer to its BasicSettings member, its
 * allowed range and its inspector group, so code can loop over the settings instead of naming each
 * member. Defaults come from the member initializers, and isDefaultBasic compares against them,
 * including `extra`.
 */
#include "basic_settings.h"

namespace brelo {

namespace {
using B = BasicSettings;
using G = BasicGroup;
} // namespace

// Entries follow the JSON order, and each member pointer must match its key; exposure spans −5 to
// 5, while sharpen, noiseReduction, grain and grainSize start at 0.
const std::array<BasicField, kBasicFieldCount> BASIC_FIELDS{{
    {"temperature", &B::temperature, {-100, 100}, G::color},
    {"tint", &B::tint, {-100, 100}, G::color},
    {"exposure", &B::exposure, {-5, 5}, G::light},
    {"contrast", &B::contrast, {-100, 100}, G::light},
    {"highlights", &B::highlights, {-100, 100}, G::light},
    {"shadows", &B::shadows, {-100, 100}, G::light},
    {"whites", &B::whites, {-100, 100}, G::light},
    {"blacks", &B::blacks, {-100, 100}, G::light},
    {"texture", &B::texture, {-100, 100}, G::texture},
    {"clarity", &B::clarity, {-100, 100}, G::texture},
    {"dehaze", &B::dehaze, {-100, 100}, G::texture},
    {"vibrance", &B::vibrance, {-100, 100}, G::color},
    {"saturation", &B::saturation, {-100, 100}, G::color},
    {"sharpen", &B::sharpen, {0, 100}, G::texture},
    {"noiseReduction", &B::noiseReduction, {0, 100}, G::texture},
    {"vignette", &B::vignette, {-100, 100}, G::effects},
    {"grain", &B::grain, {0, 100}, G::effects},
    {"grainSize", &B::grainSize, {0, 100}, G::effects},
    {"shadowTint", &B::shadowTint, {-100, 100}, G::calibrate},
    {"redHue", &B::redHue, {-100, 100}, G::calibrate},
    {"redSaturation", &B::redSaturation, {-100, 100}, G::calibrate},
    {"greenHue", &B::greenHue, {-100, 100}, G::calibrate},
    {"greenSaturation", &B::greenSaturation, {-100, 100}, G::calibrate},
    {"blueHue", &B::blueHue, {-100, 100}, G::calibrate},
    {"blueSaturation", &B::blueSaturation, {-100, 100}, G::calibrate},
}};

BasicSettings defaultBasicSettings() { return {}; }

// Equality includes `extra`, so any carried unknown member makes the settings non-default;
// grainSize must be 25, not 0.
bool isDefaultBasic(const BasicSettings& basic) { return basic == BasicSettings{}; }

} // namespace brelo
