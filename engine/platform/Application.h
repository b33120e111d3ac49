#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/platform/SurfaceAttributes.h"

namespace eng {

class Platform;

// The program's delegate towards the platform: the host calls it once at
// launch and whenever the program goes to the background or comes back. It
// knows nothing of the game. At most one is current at a time: the newest.
class Application {
public:
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The application created last, or null once that one is gone.
    static Application* current();

    virtual SurfaceAttributes surfaceAttributes() const = 0;
    // Sets the program up and runs its first scene; false stops the host.
    virtual bool onLaunch() = 0;
    virtual void onBackground() = 0;
    virtual void onForeground() = 0;

    // How the host makes the view (window or offscreen surface); it may
    // return null, and a host without any view (tests) sets none.
    using ViewMaker = std::function<std::unique_ptr<Platform>(const std::string& title,
                                                              const SurfaceAttributes&)>;
    void setViewMaker(ViewMaker maker) { viewMaker_ = std::move(maker); }
    Platform* view() const { return view_.get(); }

protected:
    Application();
    // Makes the view with `title` unless there is one already; null when
    // there is none afterwards.
    Platform* ensureView(const std::string& title);

private:
    ViewMaker viewMaker_;
    std::unique_ptr<Platform> view_;
};

}  // namespace eng
