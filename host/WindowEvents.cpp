/*
 * Hears SDL events through an event watch and turns them into game input and lifecycle changes.
 * Pointer events pass through emit(), which maps them to view pixels and calls onInput at once,
 * while background and foreground changes queue up until takeChanges() collects them. There is one
 * touch at a time: source_ and finger_ record what holds it, and other pointers are ignored until
 * it is released.
 */
#include "host/WindowEvents.h"

#include "engine/platform/WindowFit.h"

namespace {

bool isBackKey(SDL_Keycode key) {
    return key == SDLK_ESCAPE || key == SDLK_BACKSPACE || key == SDLK_AC_BACK;
}

// Without a current GL window the size stays 0 by 0.
eng::Size windowSize() {
    int width = 0;
    int height = 0;
    if (SDL_Window* window = SDL_GL_GetCurrentWindow()) SDL_GetWindowSize(window, &width, &height);
    return {static_cast<float>(width), static_cast<float>(height)};
}

}  // namespace

// SDL keeps the raw `this`, so the object must stay at one address for as long as it listens.
WindowEvents::WindowEvents(eng::Size viewSize, std::function<double()> clock)
    : viewSize_(viewSize), clock_(std::move(clock)) {
    SDL_AddEventWatch(&WindowEvents::watch, this);
}

WindowEvents::~WindowEvents() {
    // SDL finds the watch by function and pointer together, so both must match the constructor's.
    // Left registered, it would call into a destroyed object.
    SDL_DelEventWatch(&WindowEvents::watch, this);
}

// SDL takes a plain C callback, so `self` carries the object. SDL ignores the result of a watch,
// so the event still reaches the queue.
int SDLCALL WindowEvents::watch(void* self, SDL_Event* event) {
    static_cast<WindowEvents*>(self)->handle(*event);
    return 0;
}

std::vector<WindowEvents::Change> WindowEvents::takeChanges() {
    std::vector<Change> changes;
    changes.swap(changes_);
    return changes;
}

void WindowEvents::emit(InputEvent::Kind kind, eng::Vec2 windowPoint) {
    if (!onInput) return;
    // The fit is worked out afresh for each event, so a resized window is taken into account.
    const eng::Vec2 view =
        eng::fitPicture(viewSize_, windowSize()).toPicture(windowPoint, viewSize_);
    onInput({clock_(), kind, view});
}

void WindowEvents::emitBack() {
    if (onInput) onInput({clock_(), InputEvent::Kind::Back, {}});
}

// Mirrors the platform's input rules: the left mouse button or the first
// finger down is the touch, mouse echoes of touch screens are dropped.
void WindowEvents::handle(const SDL_Event& event) {
    using Kind = InputEvent::Kind;
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const SDL_MouseButtonEvent& button = event.button;
            if (button.button != SDL_BUTTON_LEFT || button.which == SDL_TOUCH_MOUSEID) return;
            const eng::Vec2 point{static_cast<float>(button.x), static_cast<float>(button.y)};
            // A press counts only while nothing holds the touch, a release only while the mouse
            // does. A click made while a finger is down therefore emits neither.
            if (button.type == SDL_MOUSEBUTTONDOWN && source_ == Source::None) {
                source_ = Source::Mouse;
                emit(Kind::Down, point);
            } else if (button.type == SDL_MOUSEBUTTONUP && source_ == Source::Mouse) {
                source_ = Source::None;
                emit(Kind::Up, point);
            }
            return;
        }
        case SDL_MOUSEMOTION:
            if (source_ == Source::Mouse && event.motion.which != SDL_TOUCH_MOUSEID)
                emit(Kind::Move,
                     {static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)});
            return;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const SDL_TouchFingerEvent& finger = event.tfinger;
            const eng::Size window = windowSize();
            // SDL gives finger positions as fractions of the window: x = 0.25 in a window 800 wide
            // is 200.
            const eng::Vec2 point{finger.x * window.width, finger.y * window.height};
            if (finger.type == SDL_FINGERDOWN && source_ == Source::None) {
                source_ = Source::Finger;
                finger_ = finger.fingerId;
                emit(Kind::Down, point);
            } else if (source_ == Source::Finger && finger.fingerId == finger_) {
                // Another finger still resting on the screen does not inherit the touch; only a
                // new press starts one.
                if (finger.type == SDL_FINGERUP) source_ = Source::None;
                emit(finger.type == SDL_FINGERUP ? Kind::Up : Kind::Move, point);
            }
            return;
        }
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_MINIMIZED)
                changes_.push_back(Change::Background);
            if (event.window.event == SDL_WINDOWEVENT_RESTORED)
                changes_.push_back(Change::Foreground);
            // The platform cancels a mouse touch that loses its window; it never comes up.
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST && source_ == Source::Mouse)
                source_ = Source::None;
            return;
        // These share the queue with the window events and nothing merges them, so a platform that
        // sends both yields two equal changes in a row.
        case SDL_APP_WILLENTERBACKGROUND:
            changes_.push_back(Change::Background);
            return;
        case SDL_APP_DIDENTERFOREGROUND:
            changes_.push_back(Change::Foreground);
            return;
        case SDL_KEYUP:
            // Acts on release, because a held key repeats its key-down events and would give many
            // Backs.
            if (isBackKey(event.key.keysym.sym)) emitBack();
            return;
        default:
            return;
    }
}
