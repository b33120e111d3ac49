#pragma once

#include <SDL.h>

#include <functional>
#include <optional>
#include <vector>

#include "engine/base/Types.h"
#include "host/InputScript.h"

// What the host hears from the window besides what the platform hands the
// director: the player's input, in the game's view pixels (to record it), and
// the window being minimised or restored (the program going to the background
// and coming back). Listens while it exists.
class WindowEvents {
public:
    WindowEvents(eng::Size viewSize, std::function<double()> clock);
    ~WindowEvents();
    WindowEvents(const WindowEvents&) = delete;
    WindowEvents& operator=(const WindowEvents&) = delete;

    // Called for each input event the first finger (or the mouse) makes.
    std::function<void(const InputEvent&)> onInput;

    enum class Change { Background, Foreground };
    // The lifecycle changes heard since the last call, oldest first.
    std::vector<Change> takeChanges();

private:
    static int SDLCALL watch(void* self, SDL_Event* event);
    void handle(const SDL_Event& event);
    void emit(InputEvent::Kind kind, eng::Vec2 windowPoint);
    void emitBack();

    eng::Size viewSize_;
    std::function<double()> clock_;
    // What holds the first touch: the mouse, or a touch-screen finger.
    enum class Source { None, Mouse, Finger };
    Source source_ = Source::None;
    SDL_FingerID finger_ = 0;
    std::vector<Change> changes_;
};
