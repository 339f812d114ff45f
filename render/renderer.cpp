/*
 * The public face of the GPU pipeline: each call binds the renderer's GL context for its own
 * duration and then works on the Gpu it owns. A render clears the pass log and runs process to get
 * the working target. It then resamples the output window through outputPass into an RGBA8
 * framebuffer or a float target, reads the pixels back, and returns the working target to the
 * pool. Uploads, LUT storage, LUT baking and pool trimming go through the same bound context.
 */
#include "render/renderer.h"

#include "render/gpu.h"
#include "render/gpu_context.h"
#include "render/lut_bake.h"
#include "render/output_pass.h"
#include "render/process.h"
#include "render/readback.h"
#include "render/textures.h"

#include <algorithm>
#include <cmath>

namespace brelo {
namespace {

// The cap on the longer side of the optional preview readback.
constexpr int kSmallReadbackSide = 360;

PixelRect outputWindow(const RenderTarget& processed, const RenderOptions& options)
{
    return options.crop.value_or(PixelRect{0, 0, processed.w, processed.h});
}

void smallReadback(Gpu& gpu, const RenderTarget& processed, const RenderOptions& options,
                   const SmallReadback& callback)
{
    // The scale only ever shrinks: an output of 1440 × 960 gives k = 0.25 and a 360 × 240 preview,
    // while an output already within 360 keeps its size.
    const double k = std::min(1.0, double(kSmallReadbackSide) / std::max(options.outWidth, options.outHeight));
    // Each side is at least one pixel, even for a very thin output.
    const int w = std::max(1, int(std::lround(options.outWidth * k)));
    const int h = std::max(1, int(std::lround(options.outHeight * k)));
    const GLuint fbo = gpu.rgba8.framebuffer(w, h);
    // The preview keeps bottomFirst row order, unlike the topFirst main outputs.
    outputPass(gpu, processed, outputWindow(processed, options), w, h, fbo, OutputRows::bottomFirst);
    const std::vector<std::uint8_t> pixels = readRGBA8(fbo, w, h);
    callback(pixels.data(), w, h);
}

} // namespace

Renderer::Renderer() : context_(std::make_unique<GpuContext>())
{
    // The Gpu is built while the context is bound, and the destructor destroys it under the same
    // binding, because its GL objects live in that context.
    auto binding = context_->bind();
    gpu_ = std::make_unique<Gpu>();
}

Renderer::~Renderer()
{
    auto binding = context_->bind();
    gpu_.reset();
}

int Renderer::maxTextureSize() const
{
    return gpu_->maxTextureSize();
}

SourceTexture Renderer::upload(const Bitmap& image)
{
    auto binding = context_->bind();
    return {createSrgbTexture(image.pixels.data(), image.width, image.height), image.width, image.height};
}

SourceTexture Renderer::uploadHalfRGB(const std::uint16_t* halves, int width, int height)
{
    auto binding = context_->bind();
    return {createHalfRgbTexture(halves, width, height), width, height};
}

SourceTexture Renderer::uploadLinearFloat(const float* rgba, int width, int height)
{
    auto binding = context_->bind();
    return {createFloatTexture(rgba, width, height), width, height};
}

void Renderer::dispose(const SourceTexture& source)
{
    // A texture name of 0 means nothing was uploaded, so the context is not even bound.
    if (!source.tex) return;
    auto binding = context_->bind();
    glDeleteTextures(1, &source.tex);
}

void Renderer::setLUT(const std::string& key, CubeLUT lut)
{
    auto binding = context_->bind();
    gpu_->luts.set(key, std::move(lut));
}

// No context is bound here, because LutStore::parsed makes no GL call; an unknown key gives null.
std::shared_ptr<const CubeLUT> Renderer::luts(const std::string& key) const
{
    return gpu_->luts.parsed(key);
}

Bitmap Renderer::renderBitmap(const SourceTexture& source, const EditState& state, const RenderOptions& options,
                              const SmallReadback& small)
{
    auto binding = context_->bind();
    gpu_->clearPassLog();
    const RenderTarget processed = process(*gpu_, source, state, options);
    // The preview is drawn from the processed target before the main output pass, which still
    // needs that target.
    if (small) smallReadback(*gpu_, processed, options, small);
    const GLuint fbo = gpu_->canvas.framebuffer(options.outWidth, options.outHeight);
    outputPass(*gpu_, processed, outputWindow(processed, options), options.outWidth, options.outHeight, fbo,
               OutputRows::topFirst);
    // The processed target is released only after every output pass has drawn from it.
    gpu_->pool.release(processed);
    Bitmap bitmap;
    bitmap.width = options.outWidth;
    bitmap.height = options.outHeight;
    bitmap.pixels = readRGBA8(fbo, options.outWidth, options.outHeight);
    return bitmap;
}

std::variant<Bitmap, Samples16> Renderer::renderPixels(const SourceTexture& source, const EditState& state,
                                                       const RenderOptions& options, int bits)
{
    auto binding = context_->bind();
    gpu_->clearPassLog();
    const int w = options.outWidth;
    const int h = options.outHeight;
    const RenderTarget processed = process(*gpu_, source, state, options);
    const PixelRect window = outputWindow(processed, options);
    std::variant<Bitmap, Samples16> result;
    // Any value of `bits` other than 8 takes the 16-bit path.
    if (bits == 8) {
        const GLuint fbo = gpu_->rgba8.framebuffer(w, h);
        outputPass(*gpu_, processed, window, w, h, fbo, OutputRows::topFirst);
        Bitmap bitmap;
        bitmap.width = w;
        bitmap.height = h;
        bitmap.pixels = readRGBA8(fbo, w, h);
        result = std::move(bitmap);
    } else {
        // The 16-bit path draws into a pooled float target, so that readRGBA16 can read floats
        // before quantising them. The target goes back to the pool right after the read.
        const RenderTarget out = gpu_->pool.acquire(w, h, true);
        outputPass(*gpu_, processed, window, w, h, out.fbo, OutputRows::topFirst);
        result = Samples16{w, h, readRGBA16(out.fbo, w, h)};
        gpu_->pool.release(out);
    }
    gpu_->pool.release(processed);
    return result;
}

std::vector<float> Renderer::buildLUT(const EditState& state, int n)
{
    auto binding = context_->bind();
    gpu_->clearPassLog();
    // The qualified name calls the free function rather than this member.
    return brelo::buildLUT(*gpu_, state, n);
}

void Renderer::trim()
{
    auto binding = context_->bind();
    gpu_->pool.trim();
}

std::size_t Renderer::pooledTargets() const
{
    return gpu_->pool.size();
}

std::vector<std::string> Renderer::lastPasses() const
{
    return gpu_->passLog();
}

} // namespace brelo
