/*
 * Builds red, green, blue and luma histograms of RGBA8 pixels in one pass, then normalises each
 * series and records the shares of pixels clipped at black and white. Alpha is ignored, so every
 * pixel counts once. reduceBins16 averages a long series into 16 bins for reporting.
 */
#include "histogram.h"

#include <algorithm>

namespace brelo {

namespace {

void normalise(const std::array<std::uint64_t, 256>& counts, std::array<double, 256>& out)
{
    // Bins 0 and 255 are left out of the peak, and the floor of 1 prevents division by zero. For
    // an all-black image the peak is 1, so bin 0 becomes 32 / 1, capped to 1.
    const std::uint64_t peak = std::max<std::uint64_t>(1, *std::max_element(counts.begin() + 1, counts.end() - 1));
    for (int i = 0; i < 256; ++i) out[i] = std::min(1.0, static_cast<double>(counts[i]) / static_cast<double>(peak));
}

} // namespace

Histogram computeHistogram(const std::uint8_t* rgba, int width, int height)
{
    std::array<std::uint64_t, 256> r{}, g{}, b{};
    Histogram h;
    // The product is taken in size_t so a large width × height does not overflow int.
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* p = rgba + i * 4;
        ++r[p[0]];
        ++g[p[1]];
        ++b[p[2]];
        ++h.lumaCounts[lumaBin(p[0], p[1], p[2])];
    }
    normalise(r, h.red);
    normalise(g, h.green);
    normalise(b, h.blue);
    normalise(h.lumaCounts, h.luma);
    // An empty image divides by 1, so both clip shares come out 0.
    const double total = static_cast<double>(std::max<std::size_t>(1, count));
    h.clipLow = static_cast<double>(h.lumaCounts[0]) / total;
    h.clipHigh = static_cast<double>(h.lumaCounts[255]) / total;
    return h;
}

std::vector<double> reduceBins16(const std::vector<double>& series)
{
    if (series.size() < 16) return series;
    // Entries beyond 16 × step are dropped: 40 entries give a step of 2, so only the first 32 are
    // used.
    const std::size_t step = series.size() / 16;
    std::vector<double> out(16, 0.0);
    for (std::size_t k = 0; k < 16; ++k) {
        double sum = 0;
        for (std::size_t i = k * step; i < (k + 1) * step; ++i) sum += series[i];
        out[k] = sum / static_cast<double>(step);
    }
    return out;
}

} // namespace brelo
