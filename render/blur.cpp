#include "render/blur.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace brelo {
namespace {

// A pyramid level and the reference-grid cell of its first texel, at its scale.
struct Level {
    RenderTarget target;
    int cellX = 0;
    int cellY = 0;
};

// Each texel of the half level averages a 2 × 2 block of grid cells. A level that
// starts on an odd cell begins with a block whose outer half lies beyond the region,
// which clamp-to-edge fills.
Level halve(Gpu& gpu, const Level& input)
{
    const RenderTarget& in = input.target;
    const int px = input.cellX & 1;
    const int py = input.cellY & 1;
    const RenderTarget half = gpu.pool.acquire((in.w + px + 1) / 2, (in.h + py + 1) / 2, in.float32);
    Program& program = gpu.use("copy");
    gpu.bindTarget(program, "u_src", 0, in);
    program.set("u_halve", 1);
    program.set("u_parity", px, py);
    gpu.draw(half);
    return {half, input.cellX >> 1, input.cellY >> 1};
}

RenderTarget blurPass(Gpu& gpu, const RenderTarget& input, int dirX, int dirY, float sigma, float radius,
                      TextureFit fit)
{
    RenderTarget output = gpu.pool.acquire(input.w, input.h, input.float32, fit);
    Program& program = gpu.use("blur");
    gpu.bindTarget(program, "u_src", 0, input);
    program.set("u_dir", dirX, dirY);
    program.set("u_sigma", sigma);
    program.set("u_radius", radius);
    gpu.draw(output);
    return output;
}

// Texture coordinates of the input (`size` pixels from reference pixel `start`) on a
// level of `scale` pixels per texel whose first texel is grid cell `cell`.
std::array<float, 2> levelMap(int start, int size, int cell, int levelSize, int scale)
{
    const double span = double(scale) * levelSize;
    return {float((start - double(cell) * scale) / span), float(size / span)};
}

} // namespace

Blurred blur(Gpu& gpu, const RenderTarget& input, double sigma, const RegionFrame& frame)
{
    // Halve until the kernel left to apply is at most about 9 texels in radius. The
    // whole image's level decides, so that every region stops at the same scale.
    std::vector<Level> levels;
    Level level{input, frame.left, frame.bottom};
    int refW = frame.refWidth;
    int refH = frame.refHeight;
    int scale = 1;
    while (sigma / scale > 3 && refW > 24 && refH > 24) {
        level = halve(gpu, level);
        levels.push_back(level);
        refW = (refW + 1) / 2;
        refH = (refH + 1) / 2;
        scale *= 2;
    }
    // A downsampled level already carries about 0.5 texel² of blur variance.
    const double c = scale > 1 ? 0.5 : 0;
    const double rest = std::max(0.4, std::sqrt(std::max(0.16, (sigma / scale) * (sigma / scale) - c)));
    const double radius = std::min(64.0, std::ceil(3 * rest));

    const RenderTarget& at = level.target;
    RenderTarget across = blurPass(gpu, at, 1, 0, float(rest), float(radius), TextureFit::atLeast);
    // Read with the texture's own filtering (sampleBicubic).
    RenderTarget result = blurPass(gpu, across, 0, 1, float(rest), float(radius), TextureFit::exact);
    gpu.pool.release(across);
    for (const Level& l : levels) gpu.pool.release(l.target);
    const auto [x0, sx] = levelMap(frame.left, input.w, level.cellX, at.w, scale);
    const auto [y0, sy] = levelMap(frame.bottom, input.h, level.cellY, at.h, scale);
    return {result, {x0, y0, sx, sy}};
}

void bindBlurred(Gpu& gpu, Program& program, int unit, const Blurred& blurred)
{
    gpu.bindTarget(program, "u_blur", unit, blurred.target);
    const auto& m = blurred.uvMap;
    program.set("u_blurMap", m[0], m[1], m[2], m[3]);
}

} // namespace brelo
