/*
 * Reads pixels from framebuffers into CPU vectors as 8-bit, 16-bit or 32-bit float RGBA.
 * Rgba8Target keeps a reusable RGBA8 texture and framebuffer, and rebuilds them only when canServe
 * rejects the held size for a request.
 */
#include "render/readback.h"

#include "render/target_pool.h"

#include <algorithm>

namespace brelo {

GLuint Rgba8Target::framebuffer(int w, int h)
{
    // w_ and h_ hold the allocated size rather than the last request, so canServe compares the
    // request against the texture actually held.
    if (fbo_ && canServe(w_, h_, w, h)) return fbo_;
    // release does nothing when no framebuffer exists yet.
    release();
    glGenTextures(1, &tex_);
    glBindTexture(GL_TEXTURE_2D, tex_);
    // Immutable storage cannot be resized, so a new size needs a new texture and a new
    // framebuffer.
    glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, w, h);
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex_, 0);
    w_ = w;
    h_ = h;
    return fbo_;
}

void Rgba8Target::release()
{
    if (!fbo_) return;
    glDeleteFramebuffers(1, &fbo_);
    glDeleteTextures(1, &tex_);
    fbo_ = tex_ = 0;
}

std::vector<std::uint8_t> readRGBA8(GLuint fbo, int w, int h)
{
    std::vector<std::uint8_t> pixels(std::size_t(w) * std::size_t(h) * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    // RGBA8 rows are four bytes per pixel, so they are always 4-aligned and carry no padding.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

std::vector<std::uint16_t> readRGBA16(GLuint fbo, int w, int h)
{
    // In bands, so that no full-size float copy is ever allocated.
    constexpr int kBandRows = 64;
    // This is the number of samples per row: a 1000-pixel-wide image reads 4000 floats a row, or
    // 256000 per 64-row band.
    const std::size_t row = std::size_t(w) * 4;
    std::vector<std::uint16_t> samples(row * std::size_t(h));
    std::vector<float> band(row * kBandRows);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    for (int y = 0; y < h; y += kBandRows) {
        // The last band may be short: with h = 100, the loop reads rows 0–63 and then 36 rows.
        const int rows = std::min(kBandRows, h - y);
        glReadPixels(0, y, w, rows, GL_RGBA, GL_FLOAT, band.data());
        // Truncating v·65535 + 0.5 (never negative) rounds like floor, and vectorises.
        std::transform(band.begin(), band.begin() + std::ptrdiff_t(row * std::size_t(rows)),
                       samples.begin() + std::ptrdiff_t(row * std::size_t(y)),
                       [](float v) { return std::uint16_t(std::clamp(double(v), 0.0, 1.0) * 65535 + 0.5); });
    }
    return samples;
}

std::vector<float> readRGBA32F(GLuint fbo, int w, int h)
{
    std::vector<float> pixels(std::size_t(w) * std::size_t(h) * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_FLOAT, pixels.data());
    return pixels;
}

} // namespace brelo
