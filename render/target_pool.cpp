#include "render/target_pool.h"

#include "render/textures.h"

#include <algorithm>

namespace brelo {
namespace {

RenderTarget createTarget(int w, int h, bool float32)
{
    RenderTarget target{0, 0, w, h, float32};
    glGenTextures(1, &target.tex);
    glBindTexture(GL_TEXTURE_2D, target.tex);
    glTexStorage2D(GL_TEXTURE_2D, 1, float32 ? GL_RGBA32F : GL_RGBA16F, w, h);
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

} // namespace

RenderTarget TargetPool::acquire(int w, int h, bool float32)
{
    auto it = std::find_if(spare_.begin(), spare_.end(), [&](const RenderTarget& t) {
        return t.w == w && t.h == h && t.float32 == float32;
    });
    if (it == spare_.end()) return createTarget(w, h, float32);
    RenderTarget target = *it;
    spare_.erase(it);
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
