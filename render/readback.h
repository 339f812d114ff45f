#pragma once

#include <GLES3/gl3.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace brelo {

// An 8-bit RGBA target kept between renders while it can serve their size (see
// canServe); a readback uses its bottom-left w × h texels.
class Rgba8Target {
public:
    Rgba8Target() = default;
    ~Rgba8Target() { release(); }
    Rgba8Target(const Rgba8Target&) = delete;
    Rgba8Target& operator=(const Rgba8Target&) = delete;

    // The framebuffer, (re)created when the last one cannot serve w × h.
    GLuint framebuffer(int w, int h);

private:
    void release();

    GLuint tex_ = 0;
    GLuint fbo_ = 0;
    int w_ = 0;
    int h_ = 0;
};

// The framebuffer's bottom-left w × h pixels, in its row order.
std::vector<std::uint8_t> readRGBA8(GLuint fbo, int w, int h);
std::vector<float> readRGBA32F(GLuint fbo, int w, int h);
// The same of a 32-bit float framebuffer as round(clamp(v, 0, 1) · 65535).
std::vector<std::uint16_t> readRGBA16(GLuint fbo, int w, int h);

} // namespace brelo
