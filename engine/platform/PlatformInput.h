#pragma once

#include "engine/base/Types.h"

namespace eng {

// One piece of input as the platform handed it to the director: a phase of
// the touch of `finger` at a point in view pixels, or the back key.
struct PlatformInput {
    enum class Kind { Down, Move, Up, Cancel, BackPressed, BackReleased };
    Kind kind = Kind::Down;
    int finger = 0;
    Vec2 point;  // zero for the back key
};

// The program being sent to the background (its window minimised) or coming back.
enum class LifecycleChange { Background, Foreground };

}  // namespace eng
