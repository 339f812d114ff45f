// The GPU context through EGL: Mesa's surfaceless platform first, the device
// platform as fallback; no window, no surface (EGL_KHR_surfaceless_context).
#include "render/gpu_context.h"

#include "model/error.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace brelo {
namespace {

const char* const kNotAvailable = "OpenGL ES 3.0 is not available";

bool hasClientExtension(const char* name)
{
    const char* all = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    return all && std::strstr(all, name);
}

EGLDisplay deviceDisplay()
{
    if (!hasClientExtension("EGL_EXT_platform_device")) return EGL_NO_DISPLAY;
    auto queryDevices = reinterpret_cast<PFNEGLQUERYDEVICESEXTPROC>(eglGetProcAddress("eglQueryDevicesEXT"));
    EGLDeviceEXT device = nullptr;
    EGLint count = 0;
    if (!queryDevices || !queryDevices(1, &device, &count) || count < 1) return EGL_NO_DISPLAY;
    return eglGetPlatformDisplay(EGL_PLATFORM_DEVICE_EXT, device, nullptr);
}

EGLDisplay initializedDisplay()
{
    EGLDisplay display = EGL_NO_DISPLAY;
    if (hasClientExtension("EGL_MESA_platform_surfaceless")) {
        display = eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        if (display != EGL_NO_DISPLAY && !eglInitialize(display, nullptr, nullptr)) display = EGL_NO_DISPLAY;
    }
    if (display == EGL_NO_DISPLAY) {
        display = deviceDisplay();
        if (display != EGL_NO_DISPLAY && !eglInitialize(display, nullptr, nullptr)) display = EGL_NO_DISPLAY;
    }
    return display;
}

EGLContext createContext(EGLDisplay display)
{
    const char* extensions = eglQueryString(display, EGL_EXTENSIONS);
    if (!extensions || !std::strstr(extensions, "EGL_KHR_surfaceless_context")) return EGL_NO_CONTEXT;
    const EGLint configAttribs[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT, EGL_SURFACE_TYPE, EGL_PBUFFER_BIT,
                                    EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    if (!eglChooseConfig(display, configAttribs, &config, 1, &count) || count < 1) return EGL_NO_CONTEXT;
    const EGLint contextAttribs[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
    return eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttribs);
}

// Creation and destruction run with the ES API bound, restoring the caller's API.
class ApiScope {
public:
    ApiScope() : saved_(eglQueryAPI()) { eglBindAPI(EGL_OPENGL_ES_API); }
    ~ApiScope() { eglBindAPI(saved_); }

private:
    EGLenum saved_;
};

} // namespace

GpuContext::GpuContext()
{
    ApiScope api;
    EGLDisplay display = initializedDisplay();
    if (display == EGL_NO_DISPLAY) throw Error(kNotAvailable);
    EGLContext context = createContext(display);
    if (context == EGL_NO_CONTEXT) throw Error(kNotAvailable);
    display_ = display;
    context_ = context;
}

// The display stays initialised: eglTerminate would also end any other context on
// the same surfaceless display in this process.
GpuContext::~GpuContext()
{
    ApiScope api;
    eglDestroyContext(display_, context_);
}

// EGL keeps one current context per thread and client API, so saving and restoring
// the ES binding (and the API selection) is exactly what making ours current
// displaces.
GpuContext::Binding::Binding(const GpuContext& context)
    : api_(eglQueryAPI()), display_(nullptr), draw_(nullptr), read_(nullptr), context_(nullptr),
      ownDisplay_(context.display_)
{
    eglBindAPI(EGL_OPENGL_ES_API);
    display_ = eglGetCurrentDisplay();
    draw_ = eglGetCurrentSurface(EGL_DRAW);
    read_ = eglGetCurrentSurface(EGL_READ);
    context_ = eglGetCurrentContext();
    if (!eglMakeCurrent(context.display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context.context_)) {
        char code[16];
        std::snprintf(code, sizeof code, "0x%04X", static_cast<unsigned>(eglGetError()));
        eglBindAPI(api_);
        throw Error(std::string("The OpenGL ES context could not be made current (EGL error ") + code + ")");
    }
}

GpuContext::Binding::~Binding()
{
    if (context_ != EGL_NO_CONTEXT)
        eglMakeCurrent(display_, draw_, read_, context_);
    else
        eglMakeCurrent(ownDisplay_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglBindAPI(api_);
}

} // namespace brelo
