/*
 * Colour measurements on a Bitmap. One is the mean colour of a small neighbourhood around a point.
 * The other is the mean and standard deviation of each of Y, Cb and Cr over a downscaled copy.
 */
#include "color_sampling.h"

#include "analysis_image.h"

#include "model/color_math.h"

#include <algorithm>
#include <cmath>

namespace brelo {

RGBColor sampleColor(const Bitmap& bitmap, double x, double y)
{
    // Maps the clamped 0..1 coordinate to a pixel index; x = 0.5 on a bitmap 101 px wide gives
    // column 50.
    const int cx = static_cast<int>(std::floor(clamp(x) * (bitmap.width - 1)));
    const int cy = static_cast<int>(std::floor(clamp(y) * (bitmap.height - 1)));
    double r = 0, g = 0, b = 0;
    int count = 0;
    for (int py = cy - 2; py <= cy + 2; ++py) {
        for (int px = cx - 2; px <= cx + 2; ++px) {
            if (px < 0 || py < 0 || px >= bitmap.width || py >= bitmap.height) continue;
            const std::uint8_t* p = bitmap.pixel(px, py);
            if (p[3] == 0) continue;
            r += p[0];
            g += p[1];
            b += p[2];
            ++count;
        }
    }
    // With no usable pixel, count 0 is raised to 1, so the zero sums give black instead of a
    // division by zero.
    const double scale = std::max(1, count) * 255.0;
    return {r / scale, g / scale, b / scale};
}

ColorStats colorStats(const Bitmap& bitmap)
{
    // The 256 px copy bounds the cost whatever the size of the source.
    const Bitmap small = downscaleForAnalysis(bitmap, 256);
    const std::size_t pixels = static_cast<std::size_t>(small.width) * static_cast<std::size_t>(small.height);
    // At least 1, so an empty bitmap divides by 1 and gives zero means.
    const double n = static_cast<double>(std::max<std::size_t>(1, pixels));
    std::array<double, 3> sum{}, squares{};
    for (std::size_t i = 0; i < pixels; ++i) {
        const std::uint8_t* p = small.pixels.data() + i * 4;
        const auto ycc = toYCbCr(p[0] / 255.0, p[1] / 255.0, p[2] / 255.0);
        const std::array<double, 3> v{ycc.y, ycc.cb, ycc.cr};
        for (int c = 0; c < 3; ++c) {
            sum[c] += v[c];
            squares[c] += v[c] * v[c];
        }
    }
    ColorStats stats;
    for (int c = 0; c < 3; ++c) {
        stats.mean[c] = sum[c] / n;
        // Variance is the mean of the squares minus the squared mean. Rounding can push it
        // slightly negative, hence the clamp at 0 before the square root.
        stats.std[c] = std::max(0.0001, std::sqrt(std::max(0.0, squares[c] / n - stats.mean[c] * stats.mean[c])));
    }
    return stats;
}

} // namespace brelo
