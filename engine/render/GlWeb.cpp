#include <cstring>

#include "engine/render/Gl.h"

namespace eng::gl {

// WebGL 2 is GLES 3; its version string reads "OpenGL ES 3.0 (WebGL 2.0)".
int version() {
    GLint major = 0, minor = 0;
    glGetIntegerv(GL_MAJOR_VERSION, &major);
    glGetIntegerv(GL_MINOR_VERSION, &minor);
    return major > 0 ? major * 10 + minor : 20;
}

bool hasExtension(const char* name) {
    GLint count = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &count);
    for (GLint i = 0; i < count; ++i) {
        const auto* extension =
            reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
        if (extension && std::strcmp(extension, name) == 0) return true;
    }
    return false;
}

// SDL's canvas is made without preserveDrawingBuffer: it keeps nothing.
bool keepWindowPixelsThroughSwaps() {
    return false;
}

bool isLlvmpipe() {
    return false;
}

}  // namespace eng::gl
