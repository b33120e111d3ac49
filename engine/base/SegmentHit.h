#pragma once

#include <optional>

#include "engine/base/Types.h"

namespace eng {

// The part of the straight line from `from` to `to` that lies inside a box,
// as fractions of the way along it (0 at `from`, 1 at `to`). Edges count as
// inside, as in Rect::containsPoint.
struct SegmentSpan {
    float enter = 0;
    float leave = 1;
};

// Where a moving point crossed a box between two samples: a fast finger can
// jump over a small target between two move events, which a point test
// misses. None when the segment stays outside; a segment of zero length is
// the point test.
std::optional<SegmentSpan> segmentInRect(Vec2 from, Vec2 to, const Rect& box);

// The last point of the segment inside the box (`to` itself when it lies
// inside), or none when the segment misses the box.
std::optional<Vec2> lastPointInRect(Vec2 from, Vec2 to, const Rect& box);

}  // namespace eng
