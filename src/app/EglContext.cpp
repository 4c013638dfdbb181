/*
 * Makes a desktop OpenGL 3.3 core context current on the calling thread with no window or surface,
 * through Mesa's surfaceless platform. The constructor's steps each depend on the one before, and
 * a failing one throws AppError with its name and the EGL error. The destructor gives up the
 * context but not the display.
 */
#include "app/EglContext.hpp"

#include <cstdio>
#include <string>

#include "app/AppError.hpp"

namespace laneshift {

namespace {

[[noreturn]] void fail(const std::string& step) {
    char code[16];
    // eglGetError reports on the thread's latest EGL call and resets the code, so fail must come
    // before any other EGL call.
    std::snprintf(code, sizeof code, "0x%04x", static_cast<unsigned>(eglGetError()));
    throw AppError("renderer: no offscreen OpenGL context (" + step + ", EGL error " + code + ")");
}

EGLConfig chooseConfig(EGLDisplay display) {
    // Both are stated because EGL's defaults ask for window surfaces and OpenGL ES.
    const EGLint attributes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE,
                                 EGL_OPENGL_BIT, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    // eglChooseConfig succeeds even when nothing matches, hence the test of count.
    if (!eglChooseConfig(display, attributes, &config, 1, &count) || count < 1)
        fail("no config for desktop OpenGL");
    return config;
}

}  // namespace

EglContext::EglContext() {
    if (!epoxy_has_egl_extension(EGL_NO_DISPLAY, "EGL_MESA_platform_surfaceless"))
        fail("EGL_MESA_platform_surfaceless is missing");
    display_ =
        eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display_ == EGL_NO_DISPLAY || !eglInitialize(display_, nullptr, nullptr))
        fail("the surfaceless display does not initialise");
    // Contexts are created for the bound API, which is OpenGL ES until this call.
    if (!eglBindAPI(EGL_OPENGL_API)) fail("desktop OpenGL is not offered");
    const EGLint version[] = {EGL_CONTEXT_MAJOR_VERSION,
                              3,
                              EGL_CONTEXT_MINOR_VERSION,
                              3,
                              EGL_CONTEXT_OPENGL_PROFILE_MASK,
                              EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                              EGL_NONE};
    context_ = eglCreateContext(display_, chooseConfig(display_), EGL_NO_CONTEXT, version);
    if (context_ == EGL_NO_CONTEXT) fail("no OpenGL 3.3 core context");
    if (!eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_))
        fail("the context cannot be made current without a surface");
}

EglContext::~EglContext() {
    // A context that is still current would only be marked for deletion, so it is released first.
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (context_ != EGL_NO_CONTEXT) eglDestroyContext(display_, context_);
    // The display stays initialised: terminating it unloads Mesa's driver, which leaves a
    // one-time allocation behind that the sanitizers report as ours. The next context reuses it.
    eglReleaseThread();
}

}  // namespace laneshift
