/*
 * Answers questions about the current GL context and its window surface through libepoxy and EGL.
 * A context must be current on the calling thread, and nothing is kept between calls.
 */
#include "engine/render/Gl.h"

#include <epoxy/egl.h>

#include <cstring>

namespace eng::gl {

int version() {
    return epoxy_gl_version();
}

bool hasExtension(const char* name) {
    return epoxy_has_gl_extension(name);
}

// Only an EGL surface can be asked; a GLX one (or none) says no.
bool keepWindowPixelsThroughSwaps() {
    if (!epoxy_has_egl()) return false;
    const EGLDisplay display = eglGetCurrentDisplay();
    const EGLSurface surface = eglGetCurrentSurface(EGL_DRAW);
    if (display == EGL_NO_DISPLAY || surface == EGL_NO_SURFACE) return false;
    // Starts as the refusing answer; the surface is asked back after the request, so only a
    // confirmed preserved swap counts.
    EGLint behaviour = EGL_BUFFER_DESTROYED;
    return eglSurfaceAttrib(display, surface, EGL_SWAP_BEHAVIOR, EGL_BUFFER_PRESERVED) &&
           eglQuerySurface(display, surface, EGL_SWAP_BEHAVIOR, &behaviour) &&
           behaviour == EGL_BUFFER_PRESERVED;
}

bool isLlvmpipe() {
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return renderer && std::strstr(renderer, "llvmpipe");
}

}  // namespace eng::gl
