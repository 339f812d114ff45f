/*
 * Defines small value records for colours, tone-curve points, levels channels, gradient stops,
 * grade wheels and colour statistics. Each record has a defaulted equality operator and a static
 * constexpr fields() that returns a tuple of field descriptors. A descriptor holds the JSON-style
 * name, a member pointer and, for numeric members, a lower and upper bound. Generic code can walk
 * that tuple, as visitLayerRecord does with LayerParams::fields(), to reach members by name
 * without writing code for each type.
 */
#pragma once

#include "field.h"

#include <array>
#include <string>
#include <tuple>

namespace brelo {

// Display-referred (sRGB-encoded) colour, each channel 0..1.
struct RGBColor {
    double r = 0;
    double g = 0;
    double b = 0;

    // The defaulted equality compares each double exactly, so two colours are equal only when
    // every channel is bit-for-bit the same value.
    bool operator==(const RGBColor&) const = default;
    static constexpr auto fields()
    {
        return std::tuple{field("r", &RGBColor::r, 0, 1), field("g", &RGBColor::g, 0, 1),
                          field("b", &RGBColor::b, 0, 1)};
    }
};

// One point of a tone curve: input level x, output level y, both 0..1.
struct CurvePoint {
    double x = 0;
    double y = 0;

    bool operator==(const CurvePoint&) const = default;
    static constexpr auto fields()
    {
        return std::tuple{field("x", &CurvePoint::x, 0, 1), field("y", &CurvePoint::y, 0, 1)};
    }
};

// One channel of a levels adjustment. Input and output points lie on a 0..255 scale and gamma runs
// from 0.1 to 3. The defaults map every level to itself.
struct LevelsChannel {
    double inBlack = 0;
    double inWhite = 255;
    double gamma = 1;
    double outBlack = 0;
    double outWhite = 255;

    bool operator==(const LevelsChannel&) const = default;
    static constexpr auto fields()
    {
        return std::tuple{field("inBlack", &LevelsChannel::inBlack, 0, 255),
                          field("inWhite", &LevelsChannel::inWhite, 0, 255),
                          field("gamma", &LevelsChannel::gamma, 0.1, 3),
                          field("outBlack", &LevelsChannel::outBlack, 0, 255),
                          field("outWhite", &LevelsChannel::outWhite, 0, 255)};
    }
};

// Exactly the five defaults: the channel leaves values unchanged.
inline bool isIdentityLevels(const LevelsChannel& channel) { return channel == LevelsChannel{}; }

struct GradientStop {
    // The id has no range descriptor, because only the numeric fields carry bounds.
    std::string id; // identifies the stop in the editor
    double position = 0;
    RGBColor color;

    bool operator==(const GradientStop&) const = default;
    static constexpr auto fields()
    {
        return std::tuple{field("id", &GradientStop::id), field("position", &GradientStop::position, 0, 1),
                          field("color", &GradientStop::color)};
    }
};

struct GradeWheel {
    // Hue is in degrees, 0..360, and saturation runs 0..100. Luminance is signed, -100..100, so a
    // wheel can both darken and brighten.
    double hue = 0;
    double saturation = 0;
    double luminance = 0;

    bool operator==(const GradeWheel&) const = default;
    static constexpr auto fields()
    {
        return std::tuple{field("hue", &GradeWheel::hue, 0, 360), field("saturation", &GradeWheel::saturation, 0, 100),
                          field("luminance", &GradeWheel::luminance, -100, 100)};
    }
};

// Mean and standard deviation of Y, Cb and Cr over a photo.
struct ColorStats {
    // Index 0, 1 and 2 hold Y, Cb and Cr, in that order.
    std::array<double, 3> mean{};
    std::array<double, 3> std{};

    bool operator==(const ColorStats&) const = default;
    static constexpr auto fields()
    {
        return std::tuple{field("mean", &ColorStats::mean), field("std", &ColorStats::std)};
    }
};

} // namespace brelo
