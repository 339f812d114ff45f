#pragma once

#include "model/bitmap.h"
#include "model/cube_lut.h"
#include "model/edit_state.h"
#include "render/render_types.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace brelo {

class Gpu;
class GpuContext;

// Called by renderBitmap with a small rendering of the same window (at most 360
// pixels on its long side), RGBA bytes bottom row first, for the histogram.
using SmallReadback = std::function<void(const std::uint8_t* rgba, int width, int height)>;

// The one GPU renderer: turns a source texture and an EditState into pixels, and an
// EditState into a baked colour lattice. It owns all its GPU resources and keeps no
// EditState; every render runs the whole pipeline. It never applies the EditState's
// crop transform (callers do); RenderOptions::crop is only a pixel window.
//
// Use from one thread. Every call makes the renderer's own context current and
// restores the thread's previous context before it returns, so it may be called
// between another toolkit's GL work. Failures throw Error.
class Renderer {
public:
    // Throws Error "OpenGL ES 3.0 is not available", "EXT_color_buffer_float is not
    // available", or a program's name with its compiler or linker log.
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // The GPU's largest 2D texture side; callers cap detail and export sources by it.
    int maxTextureSize() const;

    // 8-bit sRGB source; the GPU decodes to linear light when sampling.
    SourceTexture upload(const Bitmap& image);
    // Interleaved linear RGB half floats (3 words per pixel), rows top first.
    SourceTexture uploadHalfRGB(const std::uint16_t* halves, int width, int height);
    // Linear RGBA floats, sampled nearest.
    SourceTexture uploadLinearFloat(const float* rgba, int width, int height);
    // Frees the texture; a default SourceTexture is ignored.
    void dispose(const SourceTexture& source);

    // Stores a parsed LUT under `key` (a lut layer's path) and (re)creates its texture.
    void setLUT(const std::string& key, CubeLUT lut);
    // The LUT stored under `key`, or null.
    std::shared_ptr<const CubeLUT> luts(const std::string& key) const;

    // The canvas image: outWidth × outHeight, top row first. With `smallReadback`, a
    // rendering of the same window at most 360 pixels long goes to it first.
    Bitmap renderBitmap(const SourceTexture& source, const EditState& state, const RenderOptions& options,
                        const SmallReadback& smallReadback = {});
    // Export pixels, top row first: a Bitmap for bits 8, otherwise 16-bit samples
    // (values at or above 1 become 65535).
    std::variant<Bitmap, Samples16> renderPixels(const SourceTexture& source, const EditState& state,
                                                 const RenderOptions& options, int bits);
    // The edit's colour and tone pipeline at n lattice points per axis: n³ RGBA values,
    // red fastest, sRGB-encoded in 0..1. Neighbourhood passes take no part.
    std::vector<float> buildLUT(const EditState& state, int n);

    // Frees every spare render target (after an export).
    void trim();

    // For tests and benchmarks: the spare targets held, and the programs drawn by the
    // last render, in order.
    std::size_t pooledTargets() const;
    std::vector<std::string> lastPasses() const;

private:
    std::unique_ptr<GpuContext> context_;
    std::unique_ptr<Gpu> gpu_;
};

} // namespace brelo
