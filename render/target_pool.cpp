/*
 * Pools spare GL textures with their framebuffers so that passes reuse them instead of allocating
 * new ones. acquire takes the smallest matching spare, or creates one of exactly the requested
 * size. release appends a target and deletes the oldest ones beyond the cap. trim deletes every
 * spare.
 */
#include "render/target_pool.h"

#include "render/textures.h"

#include <algorithm>

namespace brelo {
namespace {

RenderTarget createTarget(int w, int h, bool float32)
{
    RenderTarget target{0, 0, w, h, float32, w, h};
    glGenTextures(1, &target.tex);
    glBindTexture(GL_TEXTURE_2D, target.tex);
    glTexStorage2D(GL_TEXTURE_2D, 1, float32 ? GL_RGBA32F : GL_RGBA16F, w, h);
    // Linear filtering on half floats and nearest on 32-bit floats, so 32-bit float filtering is
    // never required.
    setSampling(GL_TEXTURE_2D, float32 ? GL_NEAREST : GL_LINEAR);
    glGenFramebuffers(1, &target.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, target.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target.tex, 0);
    return target;
}

void deleteTarget(const RenderTarget& target)
{
    glDeleteFramebuffers(1, &target.fbo);
    glDeleteTextures(1, &target.tex);
}

long long texels(const RenderTarget& t)
{
    return (long long)t.texW * t.texH;
}

} // namespace

bool canServe(int texW, int texH, int w, int h)
{
    // The 64-bit products avoid int overflow. Example: a 100×100 texture can serve 80×80 (10000 ≤
    // 12800) but not 60×60 (10000 > 7200).
    return texW >= w && texH >= h && (long long)texW * texH <= 2LL * w * h;
}

RenderTarget TargetPool::acquire(int w, int h, bool float32, TextureFit fit)
{
    const auto serves = [&](const RenderTarget& t) {
        if (t.float32 != float32) return false;
        return fit == TextureFit::exact ? t.texW == w && t.texH == h : canServe(t.texW, t.texH, w, h);
    };
    auto best = spare_.end();
    for (auto it = spare_.begin(); it != spare_.end(); ++it)
        if (serves(*it) && (best == spare_.end() || texels(*it) < texels(*best))) best = it;
    if (best == spare_.end()) return createTarget(w, h, float32);
    RenderTarget target = *best;
    spare_.erase(best);
    // Only the size in use changes; texW and texH keep the texture's real size.
    target.w = w;
    target.h = h;
    return target;
}

void TargetPool::release(const RenderTarget& target)
{
    spare_.push_back(target);
    while (spare_.size() > kMaxSpare) {
        deleteTarget(spare_.front());
        spare_.pop_front();
    }
}

void TargetPool::trim()
{
    for (const RenderTarget& target : spare_) deleteTarget(target);
    spare_.clear();
}

} // namespace brelo
