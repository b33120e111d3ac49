#pragma once

// The one place that says where GL comes from: libepoxy on the desktop (it
// finds the driver's entry points at run time), the browser's WebGL 2 as
// GLES 3 under emscripten. Everything else includes this header.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
// After the core header, whose types it uses.
#include <GLES2/gl2ext.h>
#else
#include <epoxy/gl.h>
#endif

namespace eng::gl {

// The current context's GLES version times ten (20, 30, ...).
int version();
// Whether the current context offers the named extension.
bool hasExtension(const char* name);
// Asks the current window surface to keep its pixels through a swap (EGL's
// preserved swap); whether it will. Then a frame may redraw only what
// changed straight into the window.
bool keepWindowPixelsThroughSwaps();
// Whether the driver is Mesa's llvmpipe, which draws on the CPU where there
// is no GPU; the renderer works around two of its ways (see GlRenderer).
bool isLlvmpipe();

}  // namespace eng::gl
