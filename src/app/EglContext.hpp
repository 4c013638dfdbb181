#pragma once

#include <epoxy/egl.h>

namespace laneshift {

// An OpenGL 3.3 core context with no window and no display: Mesa's EGL on its surfaceless
// platform (llvmpipe where there is no GPU). Drawing goes into framebuffer objects. Current on
// the calling thread for its whole life.
class EglContext {
public:
    // Creates the context and makes it current; throws AppError naming the step that failed.
    EglContext();
    EglContext(const EglContext&) = delete;
    EglContext& operator=(const EglContext&) = delete;
    ~EglContext();

private:
    EGLDisplay display_ = EGL_NO_DISPLAY;
    EGLContext context_ = EGL_NO_CONTEXT;
};

}  // namespace laneshift
