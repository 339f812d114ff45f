#pragma once

#include <GLES3/gl3.h>

#include <cstddef>
#include <deque>

namespace brelo {

// A colour target: RGBA16F with linear filtering (every working target), or with
// `float32` RGBA32F with nearest filtering (LUT bake and 16-bit readback; nearest,
// so that 32-bit float filtering is never needed). Its texture may be larger than
// the w × h texels in use, which start at its bottom-left corner: passes draw into
// that part only and read nothing beyond it.
struct RenderTarget {
    GLuint tex = 0;
    GLuint fbo = 0; // `tex` as colour attachment 0
    int w = 0;
    int h = 0;
    bool float32 = false;
    int texW = 0; // the texture's own size
    int texH = 0;
};

// Whether a texture of texW × texH may serve a w × h target: at least as large, and
// at most twice the texels, so that a small level never takes a full-size texture
// that a later pass of the same render needs.
bool canServe(int texW, int texH, int w, int h);

// How a target's texture must match its size. A target that a pass reads with the
// texture's own filtering must fill its texture exactly: the filter works in
// fractions of the texture's size, so a larger texture would round differently.
enum class TextureFit { atLeast, exact };

// Spare targets for reuse, oldest first. A new texture costs the GPU driver a
// zero-filled allocation, which an export would pay on every tile (its tiles differ
// in size), so a pass may draw into a spare that is somewhat larger than it needs;
// a chain hands its inputs back here as soon as they are consumed.
class TargetPool {
public:
    static constexpr std::size_t kMaxSpare = 14;

    TargetPool() = default;
    ~TargetPool() { trim(); }
    TargetPool(const TargetPool&) = delete;
    TargetPool& operator=(const TargetPool&) = delete;

    // The spare target with that flag and the fewest texels that can serve w × h
    // (with `fit` exact: of exactly that size), or a new one of exactly that size.
    RenderTarget acquire(int w, int h, bool float32, TextureFit fit = TextureFit::atLeast);
    // Keeps the target as the newest spare, deleting the oldest beyond kMaxSpare.
    void release(const RenderTarget& target);
    void trim();
    std::size_t size() const { return spare_.size(); }

private:
    std::deque<RenderTarget> spare_;
};

} // namespace brelo
