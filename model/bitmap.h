#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace brelo {

// An 8-bit RGBA raster in display (sRGB) encoding, top row first, rows packed
// (stride = 4 * width). Every image the interface draws is one of these.
struct Bitmap {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;

    Bitmap() = default;
    Bitmap(int w, int h) : width(w), height(h), pixels(std::size_t(w) * std::size_t(h) * 4, 0) {}

    std::uint8_t* pixel(int x, int y) { return pixels.data() + (std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4; }
    const std::uint8_t* pixel(int x, int y) const { return pixels.data() + (std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4; }
};

// Bitmaps are shared and released when nothing refers to them.
using SharedBitmap = std::shared_ptr<const Bitmap>;

// 16-bit RGBA samples, top row first (the full-resolution TIFF export path).
struct Samples16 {
    int width = 0;
    int height = 0;
    std::vector<std::uint16_t> samples;
};

} // namespace brelo
