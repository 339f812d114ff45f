#pragma once

#include "field.h"

#include <nlohmann/json.hpp>

#include <array>
#include <string_view>

namespace brelo {

// The inspector tab that holds a basic setting (the crop tab is 5).
enum class BasicGroup { light = 0, color = 1, texture = 2, effects = 3, calibrate = 4 };

// The 25 global settings, in display units (stops for exposure, −100..100 for most).
struct BasicSettings {
    double temperature = 0;
    double tint = 0;
    double exposure = 0;
    double contrast = 0;
    double highlights = 0;
    double shadows = 0;
    double whites = 0;
    double blacks = 0;
    double texture = 0;
    double clarity = 0;
    double dehaze = 0;
    double vibrance = 0;
    double saturation = 0;
    double sharpen = 0;
    double noiseReduction = 0;
    double vignette = 0;
    double grain = 0;
    double grainSize = 25;
    double shadowTint = 0;
    double redHue = 0;
    double redSaturation = 0;
    double greenHue = 0;
    double greenSaturation = 0;
    double blueHue = 0;
    double blueSaturation = 0;
    // Members of an incoming basic object that are not among the 25: carried along and
    // written back. Sorted, so that equality does not depend on their order.
    nlohmann::json extra = nlohmann::json::object();

    bool operator==(const BasicSettings&) const = default;
};

struct BasicField {
    std::string_view key;
    double BasicSettings::*member;
    Range range;
    BasicGroup group;
};

inline constexpr int kBasicFieldCount = 25;
// The 25 settings in their JSON order.
extern const std::array<BasicField, kBasicFieldCount> BASIC_FIELDS;

BasicSettings defaultBasicSettings();
bool isDefaultBasic(const BasicSettings& basic);

} // namespace brelo
