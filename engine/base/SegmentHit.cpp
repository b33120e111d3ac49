#include "engine/base/SegmentHit.h"

#include <algorithm>
#include <utility>

namespace eng {

namespace {
// Narrows [enter, leave] to where `start + t * delta` stays between lo and hi
// on one axis; false when nothing is left.
bool clipAxis(float start, float delta, float lo, float hi, SegmentSpan& span) {
    if (delta == 0) return start >= lo && start <= hi;
    float t0 = (lo - start) / delta;
    float t1 = (hi - start) / delta;
    if (t0 > t1) std::swap(t0, t1);
    span.enter = std::max(span.enter, t0);
    span.leave = std::min(span.leave, t1);
    return span.enter <= span.leave;
}
}  // namespace

std::optional<SegmentSpan> segmentInRect(Vec2 from, Vec2 to, const Rect& box) {
    SegmentSpan span;
    const Vec2 delta = to - from;
    if (!clipAxis(from.x, delta.x, box.minX(), box.maxX(), span)) return std::nullopt;
    if (!clipAxis(from.y, delta.y, box.minY(), box.maxY(), span)) return std::nullopt;
    return span;
}

std::optional<Vec2> lastPointInRect(Vec2 from, Vec2 to, const Rect& box) {
    const std::optional<SegmentSpan> span = segmentInRect(from, to, box);
    if (!span) return std::nullopt;
    if (span->leave >= 1) return to;
    return from + (to - from) * span->leave;
}

}  // namespace eng
