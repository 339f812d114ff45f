#pragma once

#include <GLES3/gl3.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace brelo {

// An 8-bit RGBA target kept between renders while its size stays the same.
class Rgba8Target {
public:
    Rgba8Target() = default;
    ~Rgba8Target() { release(); }
    Rgba8Target(const Rgba8Target&) = delete;
    Rgba8Target& operator=(const Rgba8Target&) = delete;

    // The framebuffer, (re)created when the size differs from the last one.
    GLuint framebuffer(int w, int h);

private:
    void release();

    GLuint tex_ = 0;
    GLuint fbo_ = 0;
    int w_ = 0;
    int h_ = 0;
};

// The framebuffer's pixels, bottom row first.
std::vector<std::uint8_t> readRGBA8(GLuint fbo, int w, int h);
std::vector<float> readRGBA32F(GLuint fbo, int w, int h);

// Reverses the row order of a packed image in place (bottom-first to top-first).
template <class T>
void flipRows(std::vector<T>& pixels, int w, int h)
{
    const std::size_t row = std::size_t(w) * 4;
    for (int y = 0; y < h / 2; ++y) {
        auto top = pixels.begin() + std::ptrdiff_t(std::size_t(y) * row);
        auto bottom = pixels.begin() + std::ptrdiff_t(std::size_t(h - 1 - y) * row);
        std::swap_ranges(top, top + std::ptrdiff_t(row), bottom);
    }
}

} // namespace brelo
