#include "engine/platform/SdlInput.h"

#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/platform/WindowFit.h"

namespace eng {
namespace {

bool isBackKey(SDL_Keycode key) {
    return key == SDLK_ESCAPE || key == SDLK_BACKSPACE || key == SDLK_AC_BACK;
}

}  // namespace

Vec2 SdlInput::toView(Vec2 windowPoint) const {
    return fitPicture(picture_, window_).toPicture(windowPoint, picture_);
}

bool SdlInput::handle(const SDL_Event& event, EventDispatcher& events) {
    switch (event.type) {
        case SDL_QUIT:
            return false;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) return false;
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                setWindowSize({static_cast<float>(event.window.data1),
                               static_cast<float>(event.window.data2)});
            // A finger that loses its window never comes up there.
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST && mouseDown_) {
                mouseDown_ = false;
                events.touchCancelled(0, lastMouse_);
            }
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            handleMouseButton(event.button, events);
            return true;
        case SDL_MOUSEMOTION:
            if (mouseDown_ && event.motion.which != SDL_TOUCH_MOUSEID) {
                lastMouse_ = toView(
                    {static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)});
                events.touchMoved(0, lastMouse_);
            }
            return true;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            handleFinger(event.tfinger, events);
            return true;
        case SDL_KEYDOWN:
            if (!event.key.repeat && isBackKey(event.key.keysym.sym)) events.keyPressed(kKeyBack);
            return true;
        case SDL_KEYUP:
            if (isBackKey(event.key.keysym.sym)) events.keyReleased(kKeyBack);
            return true;
        default:
            return true;
    }
}

void SdlInput::handleMouseButton(const SDL_MouseButtonEvent& button, EventDispatcher& events) {
    // Touch screens arrive as fingers; their mouse echoes are dropped.
    if (button.button != SDL_BUTTON_LEFT || button.which == SDL_TOUCH_MOUSEID) return;
    const Vec2 view = toView({static_cast<float>(button.x), static_cast<float>(button.y)});
    if (button.type == SDL_MOUSEBUTTONDOWN && !mouseDown_) {
        mouseDown_ = true;
        lastMouse_ = view;
        events.touchBegan(0, view);
    } else if (button.type == SDL_MOUSEBUTTONUP && mouseDown_) {
        mouseDown_ = false;
        events.touchEnded(0, view);
    }
}

void SdlInput::handleFinger(const SDL_TouchFingerEvent& finger, EventDispatcher& events) {
    // SDL gives finger positions as fractions of the window.
    const Vec2 view = toView({finger.x * window_.width, finger.y * window_.height});
    if (finger.type == SDL_FINGERDOWN) {
        const int id = nextFinger_++;
        fingers_[finger.fingerId] = id;
        events.touchBegan(id, view);
        return;
    }
    const auto it = fingers_.find(finger.fingerId);
    if (it == fingers_.end()) return;
    if (finger.type == SDL_FINGERMOTION) {
        events.touchMoved(it->second, view);
    } else {
        events.touchEnded(it->second, view);
        fingers_.erase(it);
        if (fingers_.empty()) nextFinger_ = 1;
    }
}

}  // namespace eng
