#include "render/blur.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace brelo {
namespace {

// Linear filtering at the half-size texel centres averages 2 × 2 texels.
RenderTarget halve(Gpu& gpu, const RenderTarget& input)
{
    RenderTarget half = gpu.pool.acquire(std::max(1, (input.w + 1) / 2), std::max(1, (input.h + 1) / 2),
                                         input.float32);
    Program& program = gpu.use("copy");
    gpu.bindTex(0, input.tex);
    program.set("u_src", 0);
    gpu.draw(half);
    return half;
}

RenderTarget blurPass(Gpu& gpu, const RenderTarget& input, float dirX, float dirY, float sigma, float radius)
{
    RenderTarget output = gpu.pool.acquire(input.w, input.h, input.float32);
    Program& program = gpu.use("blur");
    gpu.bindTex(0, input.tex);
    program.set("u_src", 0);
    program.set("u_dir", dirX, dirY);
    program.set("u_sigma", sigma);
    program.set("u_radius", radius);
    gpu.draw(output);
    return output;
}

} // namespace

RenderTarget blur(Gpu& gpu, const RenderTarget& input, double sigma)
{
    // Halve until the kernel left to apply is at most about 9 texels in radius.
    std::vector<RenderTarget> levels;
    const RenderTarget* level = &input;
    double scale = 1;
    while (sigma / scale > 3 && level->w > 24 && level->h > 24) {
        levels.push_back(halve(gpu, *level));
        level = &levels.back();
        scale *= 2;
    }
    // A downsampled level already carries about 0.5 texel² of blur variance.
    const double c = scale > 1 ? 0.5 : 0;
    const double rest = std::max(0.4, std::sqrt(std::max(0.16, (sigma / scale) * (sigma / scale) - c)));
    const double radius = std::min(64.0, std::ceil(3 * rest));

    RenderTarget across = blurPass(gpu, *level, 1.0f / float(level->w), 0, float(rest), float(radius));
    RenderTarget result = blurPass(gpu, across, 0, 1.0f / float(level->h), float(rest), float(radius));
    gpu.pool.release(across);
    for (const RenderTarget& t : levels) gpu.pool.release(t);
    return result;
}

} // namespace brelo
