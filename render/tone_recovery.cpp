/*
 * Applies shadow lift and highlight recovery on the GPU. toneRecovery turns percentage settings
 * into pass parameters and a blur radius, and highlightShadow blurs the input, runs `hs` on
 * original plus blur, and returns a new pooled target.
 */
#include "render/tone_recovery.h"

#include "render/blur.h"

#include <algorithm>

namespace brelo {

RenderTarget highlightShadow(Gpu& gpu, RenderTarget input, const RegionFrame& frame, double shadow, double highlight,
                             double sigma)
{
    const Blurred blurred = blur(gpu, input, std::max(1.0, sigma), frame);
    RenderTarget output = gpu.pool.acquire(input.w, input.h, input.float32);
    Program& program = gpu.use("hs");
    gpu.bindTarget(program, "u_src", 0, input);
    bindBlurred(gpu, program, 1, blurred);
    program.set("u_shadow", float(shadow));
    program.set("u_highlight", float(highlight));
    gpu.draw(output);
    // Both are released only after the draw that reads them.
    gpu.pool.release(blurred.target);
    gpu.pool.release(input);
    return output;
}

RenderTarget toneRecovery(Gpu& gpu, RenderTarget input, const BasicSettings& basic, const RegionFrame& frame)
{
    if (basic.highlights >= 0 && basic.shadows == 0) return input;
    // Highlights −40 gives 0.6, while zero or positive gives 1 (none).
    const double highlight = basic.highlights < 0 ? 1 + basic.highlights / 100 : 1;
    // Radius is 0.4% of the long side, at least 2: 6000 gives 24, and 400 gives 2.
    return highlightShadow(gpu, input, frame, basic.shadows / 100, highlight, std::max(2.0, frame.longSide() * 0.004));
}

} // namespace brelo
