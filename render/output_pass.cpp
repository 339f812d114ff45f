#include "render/output_pass.h"

namespace brelo {

void outputPass(Gpu& gpu, const RenderTarget& input, const PixelRect& window, int outW, int outH, GLuint fbo,
                OutputRows rows)
{
    const float W = float(input.w);
    const float H = float(input.h);
    // Beyond 1.4 source pixels per output pixel one tap would alias; at one texel per
    // output pixel, sampling at the texel centres is the texel itself.
    const bool copy = window.w == outW && window.h == outH;
    const bool shrink = double(window.w) / outW > 1.4;
    Program& program = gpu.use("output", copy ? "#define OUTPUT_COPY\n" : shrink ? "#define OUTPUT_SS\n" : "");
    gpu.bindTarget(program, "u_src", 0, input);
    // The working target is bottom row first.
    program.set("u_crop", float(window.x) / W, float(input.h - window.y - window.h) / H, float(window.w) / W,
                float(window.h) / H);
    program.set("u_step", float(window.w) / W / float(outW), float(window.h) / H / float(outH));
    program.set("u_topFirst", rows == OutputRows::topFirst ? 1 : 0);
    gpu.draw(fbo, outW, outH);
}

} // namespace brelo
