#include "render/output_pass.h"

namespace brelo {

void outputPass(Gpu& gpu, const RenderTarget& input, const PixelRect& window, int outW, int outH, GLuint fbo)
{
    const float W = float(input.w);
    const float H = float(input.h);
    Program& program = gpu.use("output");
    gpu.bindTex(0, input.tex);
    program.set("u_src", 0);
    // The working target is bottom row first.
    program.set("u_crop", float(window.x) / W, float(input.h - window.y - window.h) / H, float(window.w) / W,
                float(window.h) / H);
    program.set("u_step", float(window.w) / W / float(outW), float(window.h) / H / float(outH));
    // Beyond 1.4 source pixels per output pixel one tap would alias.
    program.set("u_ss", double(window.w) / outW > 1.4 ? 1 : 0);
    gpu.draw(fbo, outW, outH);
}

} // namespace brelo
