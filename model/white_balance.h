#pragma once

#include "records.h"

namespace brelo {

// Multipliers for linear-light red, green and blue.
struct WhiteBalanceGains {
    double r = 1;
    double g = 1;
    double b = 1;

    bool operator==(const WhiteBalanceGains&) const = default;
};

struct WhiteBalance {
    int temperature = 0; // −100..100, positive warms
    int tint = 0;        // −100..100, positive toward magenta

    bool operator==(const WhiteBalance&) const = default;
};

// The gains for a temperature and tint setting, normalised so that a neutral keeps
// its Rec. 709 luminance; (0, 0) gives exactly (1, 1, 1).
WhiteBalanceGains whiteBalanceGains(double temperature, double tint);

// The integer setting that makes an encoded sampled colour most neutral, found by a
// full scan of −100..100 × −100..100; ties go to the lowest temperature, then tint.
WhiteBalance solveWhiteBalance(const RGBColor& sampled);

} // namespace brelo
