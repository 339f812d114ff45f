#pragma once

#include <GLES3/gl3.h>

#include <cstddef>
#include <deque>

namespace brelo {

// A colour target: RGBA16F with linear filtering (every working target), or with
// `float32` RGBA32F with nearest filtering (LUT bake and 16-bit readback; nearest,
// so that 32-bit float filtering is never needed).
struct RenderTarget {
    GLuint tex = 0;
    GLuint fbo = 0; // `tex` as colour attachment 0
    int w = 0;
    int h = 0;
    bool float32 = false;
};

// Spare targets for reuse, oldest first. Every pass draws into a target of exactly
// the size and format it needs; a chain hands its inputs back here as soon as they
// are consumed.
class TargetPool {
public:
    static constexpr std::size_t kMaxSpare = 14;

    TargetPool() = default;
    ~TargetPool() { trim(); }
    TargetPool(const TargetPool&) = delete;
    TargetPool& operator=(const TargetPool&) = delete;

    // The first spare target of exactly that size and flag, or a new one.
    RenderTarget acquire(int w, int h, bool float32);
    // Keeps the target as the newest spare, deleting the oldest beyond kMaxSpare.
    void release(const RenderTarget& target);
    void trim();
    std::size_t size() const { return spare_.size(); }

private:
    std::deque<RenderTarget> spare_;
};

} // namespace brelo
