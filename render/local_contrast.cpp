#include "render/local_contrast.h"

#include "render/blur.h"

#include <algorithm>

namespace brelo {
namespace {

// u_mode of the `local` program.
enum class LocalMode { unsharp = 0, soften = 1, lumaUnsharp = 2 };

RenderTarget localPass(Gpu& gpu, RenderTarget input, double sigma, double amount, LocalMode mode)
{
    RenderTarget blurred = blur(gpu, input, sigma);
    RenderTarget output = gpu.pool.acquire(input.w, input.h, input.float32);
    Program& program = gpu.use("local");
    gpu.bindTex(0, input.tex);
    gpu.bindTex(1, blurred.tex);
    program.set("u_src", 0);
    program.set("u_blur", 1);
    program.set("u_amount", float(amount));
    program.set("u_mode", static_cast<int>(mode));
    gpu.draw(output);
    gpu.pool.release(blurred);
    gpu.pool.release(input);
    return output;
}

} // namespace

RenderTarget localContrast(Gpu& gpu, RenderTarget input, double amount, double radius, double factor)
{
    if (amount == 0) return input;
    const double r = std::max(0.8, radius);
    if (amount > 0) return localPass(gpu, input, r, amount * factor, LocalMode::unsharp);
    return localPass(gpu, input, 0.6 * r, std::min(1.0, -amount * factor * 1.1), LocalMode::soften);
}

RenderTarget unsharpMask(Gpu& gpu, RenderTarget input, double sigma, double amount)
{
    return localPass(gpu, input, sigma, amount, LocalMode::unsharp);
}

RenderTarget unsharp(Gpu& gpu, RenderTarget input, double sharpen, double refLongSide)
{
    if (sharpen <= 0) return input;
    return localPass(gpu, input, sharpenSigma(refLongSide), sharpen / 100 * 1.6, LocalMode::lumaUnsharp);
}

double sharpenSigma(double refLongSide)
{
    return std::max(0.6, 1.69 * std::max(1.0, refLongSide / 2200));
}

} // namespace brelo
