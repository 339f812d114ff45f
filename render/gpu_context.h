#pragma once

namespace brelo {

// The renderer's own OpenGL ES 3.0 context. The context is never left current: every
// renderer entry point holds a Binding for its duration, which makes this context
// current and afterwards restores exactly what the thread had bound before, because
// the interface toolkit shares the thread with its own GL context.
//
// One implementation per platform (egl_context.cpp here); each throws Error with
// "OpenGL ES 3.0 is not available" when it cannot make such a context.
class GpuContext {
public:
    GpuContext();
    ~GpuContext();
    GpuContext(const GpuContext&) = delete;
    GpuContext& operator=(const GpuContext&) = delete;

    class Binding {
    public:
        explicit Binding(const GpuContext& context);
        ~Binding();
        Binding(const Binding&) = delete;
        Binding& operator=(const Binding&) = delete;

    private:
        // What the thread had current before, in the platform's own handles.
        unsigned api_;
        void* display_;
        void* draw_;
        void* read_;
        void* context_;
        void* ownDisplay_;
    };

    // Makes this context current until the Binding ends; throws Error when the
    // platform refuses.
    Binding bind() const { return Binding(*this); }

private:
    void* display_ = nullptr;
    void* context_ = nullptr;
};

} // namespace brelo
