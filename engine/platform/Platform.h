#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/base/Types.h"
#include "engine/platform/PlatformInput.h"
#include "engine/platform/SurfaceAttributes.h"
#include "engine/render/RedrawMode.h"
#include "engine/render/Texture.h"

namespace eng {

// What the program asks of the windowing layer.
struct PlatformConfig {
    std::string title = "My Game";
    Size windowSize{640, 1136};  // drawing-surface pixels the game sees
    bool headless = false;       // offscreen GL, dummy audio, no display needed
    // The window's GL surface.
    SurfaceAttributes surface = kRgba8Depth24Stencil8;
    // Frames are read back after they are shown (screenshots of a window):
    // they are then always drawn offscreen, since a window's own pixels are
    // gone once shown.
    bool readsShownFrames = false;
    // A window waits for the display's refresh at each present; off for a
    // program that paces its frames itself.
    bool vsync = true;
    // The host sizes the drawing surface itself (a web page sizes its
    // canvas): no user resizing and no fitting to the screen.
    bool hostSizesWindow = false;
    // Whether frames draw everything or only what changed (frames that
    // changed nothing are then neither drawn nor shown again).
    RedrawMode redraw = RedrawMode::Full;
    // Drawing only what changed, a window keeps its frame offscreen and
    // copies it in after each frame that drew. Off, a frame that changed
    // anything is drawn whole straight into the window, and one that changed
    // nothing is still skipped: for where the copy costs more than it saves
    // (a browser's software WebGL).
    bool keepsWindowFrame = true;
};

// The window (or offscreen surface), its GL context and the input pump. It
// installs the GL renderer and the window size into the director, and turns
// platform input into director events: left mouse button = one finger, touch
// screens = fingers, Escape / Backspace / Android back = key kKeyBack.
// The game always sees the requested pixel size; a window that must be
// smaller on screen shows the frame scaled down. One platform per process.
class Platform {
public:
    virtual ~Platform() = default;
    // Null (with one warning line) when no window or GL context can be made.
    static std::unique_ptr<Platform> create(const PlatformConfig& config);

    // Delivers pending input to the director; false once the window was closed.
    virtual bool pumpEvents() = 0;
    // Shows the frame just drawn; headless, where nobody sees it, only ends
    // it. A frame that drew nothing new is not shown again, unless the
    // window lost what it showed.
    virtual void present() = 0;
    // Writes the last drawn frame as a PNG (with alpha); false on failure.
    virtual bool saveScreenshot(const std::string& path) = 0;
    // The last drawn frame at the requested size, top row first. A window
    // that is drawn into straight (see PlatformConfig::readsShownFrames) has
    // it only until present().
    virtual Image captureFrame() = 0;
    // Installs the GL renderer and the window size into the director again,
    // as after Director::reset; false when the renderer cannot be made.
    virtual bool attachDirector() = 0;
    // The GL context came back empty after it was lost (every texture,
    // framebuffer, buffer and program gone): the graphics are made again so
    // that the next frame draws as before. Pictures come back at their next
    // use; render targets with what was drawn into them as of their last
    // copy (see gl::setContextCanBeLost). The host calls it when its context
    // is restored, with that context current.
    virtual void restoreGraphics() = 0;
    // Seconds since start, for real-time frame pacing in a window.
    virtual double now() const = 0;
    virtual bool isHeadless() const = 0;

    // Hears, right after the director, each touch event it took (so only
    // those of the finger that is down) and each back key event; null stops.
    using InputObserver = std::function<void(const PlatformInput&)>;
    virtual void setInputObserver(InputObserver observer) = 0;
    // Hears the program going to the background and coming back, during
    // pumpEvents; null stops.
    using LifecycleObserver = std::function<void(LifecycleChange)>;
    virtual void setLifecycleObserver(LifecycleObserver observer) = 0;
};

}  // namespace eng
