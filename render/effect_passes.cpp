/*
 * Runs the neighbourhood and finishing passes over the working target. detailPasses chains local
 * contrast at three radii, each a fraction of the frame's long side, then an optional denoise and
 * unsharp masking; each step consumes the previous target. finishPass draws vignette and grain in
 * reference-pixel coordinates. denoise and finishPass acquire their output from the pool and
 * release their input after drawing.
 */
#include "render/effect_passes.h"

#include "render/local_contrast.h"

#include <algorithm>

namespace brelo {
namespace {

constexpr float kGrainSeed = 17;

// 5 × 5 edge-preserving smoothing; `level` is the edge threshold on encoded luma.
RenderTarget denoise(Gpu& gpu, RenderTarget input, double level)
{
    RenderTarget output = gpu.pool.acquire(input.w, input.h, input.float32);
    Program& program = gpu.use("denoise");
    gpu.bindTarget(program, "u_src", 0, input);
    program.set("u_level", float(level));
    gpu.draw(output);
    gpu.pool.release(input);
    return output;
}

} // namespace

RenderTarget detailPasses(Gpu& gpu, RenderTarget target, const BasicSettings& basic, const RegionFrame& frame)
{
    const double s = frame.longSide();
    // With a frame long side of 4000 pixels, the radii come to 10 for texture, 60 for clarity and
    // 240 for dehaze.
    target = localContrast(gpu, target, frame, basic.texture / 100, s * 0.0025, 0.9);
    target = localContrast(gpu, target, frame, basic.clarity / 100, s * 0.015, 0.55);
    // Negative dehaze is a veil in the basic tone pass only.
    if (basic.dehaze > 0) target = localContrast(gpu, target, frame, basic.dehaze / 100, s * 0.06, 0.35);
    // Full noise reduction gives an edge threshold of 0.08.
    if (basic.noiseReduction > 0) target = denoise(gpu, target, basic.noiseReduction / 100 * 0.08);
    return unsharp(gpu, target, frame, basic.sharpen);
}

double grainScale(double grainSize, double refLongSide)
{
    // For example, grainSize 100 and a 4800-pixel long side give (1 + 3) · 2 = 8; the result never
    // drops below one pixel.
    return std::max(1.0, (1 + grainSize / 100 * 3) * refLongSide / 2400);
}

RenderTarget finishPass(Gpu& gpu, RenderTarget input, const BasicSettings& basic, const RenderOptions& options)
{
    if (basic.vignette == 0 && basic.grain <= 0) return input;
    const double refLongSide = std::max(options.refWidth, options.refHeight);
    RenderTarget output = gpu.pool.acquire(input.w, input.h, input.float32);
    Program& program = gpu.use("finish");
    gpu.bindTarget(program, "u_src", 0, input);
    program.set("u_texSize", float(input.w), float(input.h));
    program.set("u_origin", float(options.originX), float(options.originY));
    program.set("u_refSize", float(options.refWidth), float(options.refHeight));
    program.set("u_vignette", float(basic.vignette / 100));
    program.set("u_grain", float(basic.grain / 100));
    program.set("u_grainScale", float(grainScale(basic.grainSize, refLongSide)));
    program.set("u_seed", kGrainSeed);
    gpu.draw(output);
    gpu.pool.release(input);
    return output;
}

} // namespace brelo
