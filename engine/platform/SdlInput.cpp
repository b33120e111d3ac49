/*
 * Translates SDL events into touches and back-key presses for the director. Window points and
 * finger fractions first pass through toView, which undoes the scaling and letterboxing; the
 * result goes through deliver, which calls the director and then the observer. The mouse flag and
 * the finger table carry state between events, so that a move or release is passed on only after
 * its press. Events must therefore be handled in the order they arrived.
 */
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

void SdlInput::deliver(const PlatformInput& input, EventDispatcher& events) {
    using Kind = PlatformInput::Kind;
    // Stays true for the back key, whose calls give no answer here, so the observer hears each of
    // those events.
    bool taken = true;
    switch (input.kind) {
        case Kind::Down:
            taken = events.touchBegan(input.finger, input.point);
            break;
        case Kind::Move:
            taken = events.touchMoved(input.finger, input.point);
            break;
        case Kind::Up:
            taken = events.touchEnded(input.finger, input.point);
            break;
        case Kind::Cancel:
            taken = events.touchCancelled(input.finger, input.point);
            break;
        case Kind::BackPressed:
            events.keyPressed(kKeyBack);
            break;
        case Kind::BackReleased:
            events.keyReleased(kKeyBack);
            break;
    }
    if (taken && observer_) observer_(input);
}

bool SdlInput::handle(const SDL_Event& event, EventDispatcher& events) {
    switch (event.type) {
        case SDL_QUIT:
            return false;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) return false;
            // Points are mapped with the size known when their event is handled, so a resize
            // affects only the events after it.
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                setWindowSize({static_cast<float>(event.window.data1),
                               static_cast<float>(event.window.data2)});
            // A finger that loses its window never comes up there.
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST && mouseDown_) {
                // With the flag cleared, a later button release sends no Up after this Cancel. The
                // focus event has no position, hence the last mouse point.
                mouseDown_ = false;
                deliver({PlatformInput::Kind::Cancel, 0, lastMouse_}, events);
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
                deliver({PlatformInput::Kind::Move, 0, lastMouse_}, events);
            }
            return true;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            handleFinger(event.tfinger, events);
            return true;
        case SDL_KEYDOWN:
            // A held key repeats its down event; only the first counts as a press.
            if (!event.key.repeat && isBackKey(event.key.keysym.sym))
                deliver({PlatformInput::Kind::BackPressed, 0, {}}, events);
            return true;
        case SDL_KEYUP:
            if (isBackKey(event.key.keysym.sym))
                deliver({PlatformInput::Kind::BackReleased, 0, {}}, events);
            return true;
        default:
            return true;
    }
}

void SdlInput::handleMouseButton(const SDL_MouseButtonEvent& button, EventDispatcher& events) {
    // Touch screens arrive as fingers; their mouse echoes are dropped.
    if (button.button != SDL_BUTTON_LEFT || button.which == SDL_TOUCH_MOUSEID) return;
    const Vec2 view = toView({static_cast<float>(button.x), static_cast<float>(button.y)});
    // A second press while held, or a release with no press before it, matches neither branch and
    // is dropped.
    if (button.type == SDL_MOUSEBUTTONDOWN && !mouseDown_) {
        mouseDown_ = true;
        lastMouse_ = view;
        deliver({PlatformInput::Kind::Down, 0, view}, events);
    } else if (button.type == SDL_MOUSEBUTTONUP && mouseDown_) {
        mouseDown_ = false;
        deliver({PlatformInput::Kind::Up, 0, view}, events);
    }
}

// Fractions become window points before mapping: x = 0.5 in a window 320 wide is 160.
void SdlInput::handleFinger(const SDL_TouchFingerEvent& finger, EventDispatcher& events) {
    // SDL gives finger positions as fractions of the window.
    const Vec2 view = toView({finger.x * window_.width, finger.y * window_.height});
    if (finger.type == SDL_FINGERDOWN) {
        // SDL's finger ids can be any number; the director gets small ones, counted up from 1.
        const int id = nextFinger_++;
        fingers_[finger.fingerId] = id;
        deliver({PlatformInput::Kind::Down, id, view}, events);
        return;
    }
    const auto it = fingers_.find(finger.fingerId);
    // Without a recorded press there is no id to report under.
    if (it == fingers_.end()) return;
    if (finger.type == SDL_FINGERMOTION) {
        deliver({PlatformInput::Kind::Move, it->second, view}, events);
    } else {
        deliver({PlatformInput::Kind::Up, it->second, view}, events);
        fingers_.erase(it);
        // Numbering restarts only once no finger is left, so ids in use never clash: with 1 and 2
        // down, lifting 1 makes the next finger 3, not 1.
        if (fingers_.empty()) nextFinger_ = 1;
    }
}

}  // namespace eng
