#include "engine/render/Gl.h"

namespace eng::gl {

int version() {
    return epoxy_gl_version();
}

bool hasExtension(const char* name) {
    return epoxy_has_gl_extension(name);
}

}  // namespace eng::gl
