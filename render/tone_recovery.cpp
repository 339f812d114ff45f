#include "render/tone_recovery.h"

#include "render/blur.h"

#include <algorithm>

namespace brelo {

RenderTarget highlightShadow(Gpu& gpu, RenderTarget input, double shadow, double highlight, double sigma)
{
    RenderTarget blurred = blur(gpu, input, std::max(1.0, sigma));
    RenderTarget output = gpu.pool.acquire(input.w, input.h, input.float32);
    Program& program = gpu.use("hs");
    gpu.bindTex(0, input.tex);
    gpu.bindTex(1, blurred.tex);
    program.set("u_src", 0);
    program.set("u_blur", 1);
    program.set("u_shadow", float(shadow));
    program.set("u_highlight", float(highlight));
    gpu.draw(output);
    gpu.pool.release(blurred);
    gpu.pool.release(input);
    return output;
}

RenderTarget toneRecovery(Gpu& gpu, RenderTarget input, const BasicSettings& basic, double refLongSide)
{
    if (basic.highlights >= 0 && basic.shadows == 0) return input;
    const double highlight = basic.highlights < 0 ? 1 + basic.highlights / 100 : 1;
    return highlightShadow(gpu, input, basic.shadows / 100, highlight, std::max(2.0, refLongSide * 0.004));
}

} // namespace brelo
