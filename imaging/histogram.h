#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace brelo {

// Per-channel and luma distributions of one set of RGBA8 pixels. Each normalised
// series is divided by its largest count among bins 1..254 (at least 1) and capped
// at 1, so clipped end bins never flatten the mid-tones.
struct Histogram {
    std::array<double, 256> red{}, green{}, blue{}, luma{};
    std::array<std::uint64_t, 256> lumaCounts{};
    double clipLow = 0;  // share of pixels in luma bin 0
    double clipHigh = 0; // share in luma bin 255
};

// The luma bin of 8-bit R, G, B; computed in double in this order, so grey 128
// lands in bin 127.
inline int lumaBin(int r, int g, int b)
{
    const int bin = static_cast<int>(0.299 * r + 0.587 * g + 0.114 * b);
    return bin > 255 ? 255 : bin;
}

Histogram computeHistogram(const std::uint8_t* rgba, int width, int height);

// 16 means of consecutive runs of floor(n / 16) entries; a shorter series as it is.
std::vector<double> reduceBins16(const std::vector<double>& series);

} // namespace brelo
