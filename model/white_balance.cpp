/*
 * Turns a temperature and tint setting into gains for the linear red, green and blue channels.
 * solveWhiteBalance inverts that mapping by brute force. It converts the sampled encoded colour to
 * linear light, applies the gains of every integer setting, and keeps the setting whose gained
 * channels sit closest to their own mean.
 */
#include "white_balance.h"

#include "color_math.h"

#include <limits>

namespace brelo {

WhiteBalanceGains whiteBalanceGains(double temperature, double tint)
{
    const double n = temperature / 100;
    const double t = tint / 100;
    // Temperature moves red and blue in opposite directions by 0.32 per full step, while tint
    // lifts both by 0.08 and lowers green by 0.22; at (100, 0) the raw gains are 1.32, 1, 0.68.
    const double r = 1 + 0.32 * n + 0.08 * t;
    const double g = 1 - 0.22 * t;
    const double b = 1 - 0.32 * n + 0.08 * t;
    const double luminance = 0.2126 * r + 0.7152 * g + 0.0722 * b;
    return {r / luminance, g / luminance, b / luminance};
}

WhiteBalance solveWhiteBalance(const RGBColor& sampled)
{
    const double r = toLinear(sampled.r);
    const double g = toLinear(sampled.g);
    const double b = toLinear(sampled.b);

    WhiteBalance best{-100, -100};
    double bestError = std::numeric_limits<double>::infinity();
    for (int temperature = -100; temperature <= 100; ++temperature) {
        for (int tint = -100; tint <= 100; ++tint) {
            const WhiteBalanceGains gains = whiteBalanceGains(temperature, tint);
            const double gr = r * gains.r;
            const double gg = g * gains.g;
            const double gb = b * gains.b;
            const double w = (gr + gg + gb) / 3;
            // Squared spread of the three channels around their mean, which is zero only when the
            // gained colour is a perfect grey.
            const double error = (gr - w) * (gr - w) + (gg - w) * (gg - w) + (gb - w) * (gb - w);
            // Strictly smaller only: ties keep the earlier candidate.
            if (error < bestError) {
                best = {temperature, tint};
                bestError = error;
            }
        }
    }
    return best;
}

} // namespace brelo
