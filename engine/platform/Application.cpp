/*
 * Registers the newest application and makes its view on demand, trying again while there is none.
 */
#include "engine/platform/Application.h"

#include "engine/platform/Platform.h"

namespace eng {
namespace {
Application* gCurrent = nullptr;
}

Application::Application() {
    gCurrent = this;
}

Application::~Application() {
    // An older application destroyed late must not unregister the newer one.
    if (gCurrent == this) gCurrent = nullptr;
}

Application* Application::current() {
    return gCurrent;
}

Platform* Application::ensureView(const std::string& title) {
    if (!view_ && viewMaker_) view_ = viewMaker_(title, surfaceAttributes());
    return view_.get();
}

}  // namespace eng
