/*
 * Starts a render by drawing the source texture through the input program into a target newly
 * acquired from the pool, applying exposure and the white-balance gains that are computed on the
 * CPU from temperature and tint.
 */
#include "render/input_pass.h"

#include "model/white_balance.h"

namespace brelo {

RenderTarget inputPass(Gpu& gpu, GLuint source, std::array<float, 4> uvRect, int w, int h, bool float32,
                       const BasicSettings& basic)
{
    const WhiteBalanceGains gains = whiteBalanceGains(basic.temperature, basic.tint);
    RenderTarget target = gpu.pool.acquire(w, h, float32);
    Program& program = gpu.use("input");
    gpu.bindTex(0, source);
    program.set("u_src", 0);
    program.set("u_rect", uvRect[0], uvRect[1], uvRect[2], uvRect[3]);
    program.set("u_exposure", float(basic.exposure));
    program.set("u_gains", float(gains.r), float(gains.g), float(gains.b));
    gpu.draw(target);
    return target;
}

} // namespace brelo
