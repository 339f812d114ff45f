/*
 * Runs the `local` program against a Gaussian blur of its input, for local contrast, a plain
 * unsharp mask and the basic sharpen. Each public function picks a sigma, an amount and a mode,
 * then calls localPass. localPass blurs the input, draws into a pooled target of the input's size
 * and format, and returns both the input and the blur to the pool.
 */
#include "render/local_contrast.h"

#include "render/blur.h"

#include <algorithm>

namespace brelo {
namespace {

// u_mode of the `local` program.
enum class LocalMode { unsharp = 0, soften = 1, lumaUnsharp = 2 };

RenderTarget localPass(Gpu& gpu, RenderTarget input, const RegionFrame& frame, double sigma, double amount,
                       LocalMode mode)
{
    const Blurred blurred = blur(gpu, input, sigma, frame);
    RenderTarget output = gpu.pool.acquire(input.w, input.h, input.float32);
    Program& program = gpu.use("local");
    gpu.bindTarget(program, "u_src", 0, input);
    bindBlurred(gpu, program, 1, blurred);
    program.set("u_amount", float(amount));
    program.set("u_mode", static_cast<int>(mode));
    gpu.draw(output);
    // The blur and the input go back to the pool only after the draw has read them, so a caller
    // must not touch `input` after this returns.
    gpu.pool.release(blurred.target);
    gpu.pool.release(input);
    return output;
}

} // namespace

RenderTarget localContrast(Gpu& gpu, RenderTarget input, const RegionFrame& frame, double amount, double radius,
                           double factor)
{
    if (amount == 0) return input;
    // The radius has a floor: a radius of 0.5 becomes σ 0.8, and softening then blurs at 0.6·0.8 =
    // 0.48.
    const double r = std::max(0.8, radius);
    if (amount > 0) return localPass(gpu, input, frame, r, amount * factor, LocalMode::unsharp);
    // For example, amount −0.5 with factor 1 gives min(1, 0.55) = 0.55, and the softening weight
    // never exceeds 1.
    return localPass(gpu, input, frame, 0.6 * r, std::min(1.0, -amount * factor * 1.1), LocalMode::soften);
}

RenderTarget unsharpMask(Gpu& gpu, RenderTarget input, const RegionFrame& frame, double sigma, double amount)
{
    return localPass(gpu, input, frame, sigma, amount, LocalMode::unsharp);
}

RenderTarget unsharp(Gpu& gpu, RenderTarget input, const RegionFrame& frame, double sharpen)
{
    if (sharpen <= 0) return input;
    // For example, sharpen 50 gives an amount of 0.8.
    return localPass(gpu, input, frame, sharpenSigma(frame.longSide()), sharpen / 100 * 1.6, LocalMode::lumaUnsharp);
}

double sharpenSigma(double refLongSide)
{
    // A 4400-pixel long side gives 1.69·2 = 3.38; the inner max keeps the result at 1.69 or more.
    return std::max(0.6, 1.69 * std::max(1.0, refLongSide / 2200));
}

} // namespace brelo
