/*
 * Checks where a straight segment, such as a finger's path between two touches, meets a rectangle.
 * One test covers only whether they meet, in both directions; the other covers the fractions of
 * the way at which the segment enters and leaves, and the last point inside.
 */
#include <gtest/gtest.h>

#include <optional>

#include "engine/base/SegmentHit.h"

using namespace eng;

namespace {

const Rect kBox{10, 20, 30, 40};  // x 10..40, y 20..60

TEST(SegmentHit, ASegmentMeetsTheBoxWhereverItCrossesIt) {
    struct Case {
        const char* what;
        Vec2 from;
        Vec2 to;
        bool meets;
    };
    // Edges and corners belong to the box: the segment from (35, 65) to (45, 55) meets it only at
    // (40, 60) and still counts. A still finger is a segment of no length, so it meets the box
    // only if its point is inside.
    const Case cases[] = {
        {"jumps right across the middle", {0, 40}, {100, 40}, true},
        {"jumps down across the middle", {25, 100}, {25, 0}, true},
        {"crosses one corner diagonally", {5, 55}, {15, 65}, true},
        {"starts inside", {25, 40}, {200, 200}, true},
        {"ends inside", {-50, -50}, {25, 40}, true},
        {"lies wholly inside", {20, 30}, {30, 50}, true},
        {"grazes the right edge", {40, 0}, {40, 100}, true},
        {"touches a corner only", {35, 65}, {45, 55}, true},
        {"passes beside it", {0, 70}, {100, 70}, false},
        {"stops short of it", {0, 40}, {9.9f, 40}, false},
        {"passes outside a corner", {30, 75}, {55, 50}, false},
        {"points at it but ends before", {100, 100}, {45, 65}, false},
        {"a still finger inside", {25, 40}, {25, 40}, true},
        {"a still finger outside", {5, 40}, {5, 40}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(segmentInRect(c.from, c.to, kBox).has_value(), c.meets);
        // The same line walked backwards meets it just the same.
        EXPECT_EQ(segmentInRect(c.to, c.from, kBox).has_value(), c.meets);
    }
}

TEST(SegmentHit, TheSpanAndTheLastPointAreWhereTheSegmentIsInside) {
    const std::optional<SegmentSpan> across = segmentInRect({0, 40}, {100, 40}, kBox);
    ASSERT_TRUE(across);
    // Fractions of the way from start to end: x runs from 0 to 100 and the box spans 10 to 40,
    // giving 0.1 and 0.4.
    EXPECT_FLOAT_EQ(across->enter, 0.1f);
    EXPECT_FLOAT_EQ(across->leave, 0.4f);

    struct Case {
        const char* what;
        Vec2 from;
        Vec2 to;
        Vec2 last;
    };
    const Case cases[] = {
        {"crossing: where it leaves", {0, 40}, {100, 40}, {40, 40}},
        {"crossing backwards: the other edge", {100, 40}, {0, 40}, {10, 40}},
        {"ending inside: the end itself", {-50, 40}, {25, 45}, {25, 45}},
        {"down through the top and bottom", {25, 100}, {25, 0}, {25, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<Vec2> last = lastPointInRect(c.from, c.to, kBox);
        ASSERT_TRUE(last);
        EXPECT_NEAR(last->x, c.last.x, 1e-4);
        EXPECT_NEAR(last->y, c.last.y, 1e-4);
        // No tolerance here, unlike the comparisons above: rounding must not push the point
        // outside the box.
        EXPECT_TRUE(kBox.containsPoint(*last));
    }
    EXPECT_FALSE(lastPointInRect({0, 70}, {100, 70}, kBox));
}

}  // namespace
