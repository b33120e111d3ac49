#pragma once

#include "engine/base/Types.h"

namespace eng {

// Where a picture lands when fitted into a frame: as large as fits with its
// aspect kept, centred (bars on two sides when the aspects differ).
struct Letterbox {
    float x = 0, y = 0;  // offset from the frame's top-left (or bottom-left) corner
    float width = 0, height = 0;

    // A frame point in picture pixels (both measured from the same corner).
    Vec2 toPicture(Vec2 framePoint, Size picture) const;
};

Letterbox fitPicture(Size picture, Size frame);

// The widest shape the game is made for: 3 wide to 4 high.
inline constexpr float kWidestAspect = 3.0f / 4.0f;
// The game's frame for a window: the window itself when it is portrait
// enough, else the widest frame of the window's height (whole pixels), shown
// centred with bars at the sides. Never landscape, so never squashed.
Size portraitFrame(Size window);

// A window of `requested` size on a screen area of `available`: the same size
// when it fits, else scaled down to fit with its aspect kept (whole pixels).
Size fitWindow(Size requested, Size available);

}  // namespace eng
