#pragma once

#include <SDL.h>

#include <functional>
#include <unordered_map>

#include "engine/base/Types.h"
#include "engine/platform/PlatformInput.h"

namespace eng {

class EventDispatcher;

// Turns SDL input into director events. The left mouse button is finger 0
// (moves count only while it is held); touch-screen fingers get ids from 1.
// Escape, Backspace and the Android back key are kKeyBack. Points are
// mapped from the window, where the picture may be scaled and letterboxed,
// to the game's view pixels. An observer hears what the director took.
class SdlInput {
public:
    SdlInput(Size pictureSize, Size windowSize) : picture_(pictureSize), window_(windowSize) {}

    // False when the event asks to close the window.
    bool handle(const SDL_Event& event, EventDispatcher& events);
    void setWindowSize(Size windowSize) { window_ = windowSize; }
    void setObserver(std::function<void(const PlatformInput&)> observer) {
        observer_ = std::move(observer);
    }

private:
    Vec2 toView(Vec2 windowPoint) const;
    // The one way into the director, so the observer hears exactly that.
    void deliver(const PlatformInput& input, EventDispatcher& events);
    void handleMouseButton(const SDL_MouseButtonEvent& button, EventDispatcher& events);
    void handleFinger(const SDL_TouchFingerEvent& finger, EventDispatcher& events);

    Size picture_;
    Size window_;
    bool mouseDown_ = false;
    Vec2 lastMouse_;
    std::unordered_map<SDL_FingerID, int> fingers_;
    int nextFinger_ = 1;
    std::function<void(const PlatformInput&)> observer_;
};

}  // namespace eng
