/*
 * Plays the gesture a scene is waiting for, by building a finger path and handing it to a Finger.
 * play() first decides whether to wait, give up or act; aim() then turns the gesture's nodes into
 * view points, and glide(), wiggle() or circle() shapes the stroke. It returns true while it wants
 * to go on. The state kept between calls is the last gesture serial and two counters, which tell a
 * new gesture from one the scene has not answered.
 */
#include "host/autoplay/GesturePlayer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/director/Director.h"
#include "scenes/common/DragAndDrop.h"
#include "scenes/common/SceneKit.h"

namespace autoplay {
namespace {
// Frames of a drag's glide.
constexpr int kGlideSteps = 24;
// Frames of one round of rubbing or circling.
constexpr int kStrokeSteps = 24;

eng::Vec2 toView(eng::Vec2 world) {
    return eng::Director::instance().convertToUI(world);
}

// Visible and every ancestor visible: what a child can see.
bool shown(const eng::Node& node) {
    for (const eng::Node* n = &node; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}
}  // namespace

// The box is clipped to the window before its centre is taken: one from x = -40 to 60 becomes 0 to
// 60, so the touch lands at 30 and not at 10. `view` is left as it was when the result is false.
bool visibleCentre(const eng::Node& node, eng::Vec2& view) {
    const eng::Size window = eng::Director::instance().getWinSize();
    const eng::Rect box = kit::screenBox(node);
    const float minX = std::max(box.minX(), 0.0f);
    const float maxX = std::min(box.maxX(), window.width);
    const float minY = std::max(box.minY(), 0.0f);
    const float maxY = std::min(box.maxY(), window.height);
    if (minX > maxX || minY > maxY) return false;
    view = toView({(minX + maxX) / 2, (minY + maxY) / 2});
    return true;
}

std::vector<eng::Vec2> GesturePlayer::glide(eng::Vec2 from, eng::Vec2 to, int steps) {
    std::vector<eng::Vec2> path;
    for (int i = 0; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        // Slow at both ends and fastest in the middle: t = 0.25 gives about 0.16, 0.5 gives 0.5
        // and 1 gives 1. The path has steps + 1 points, and `steps` must be above zero because t
        // divides by it.
        const float eased = t * t * (3 - 2 * t);
        path.push_back(from + (to - from) * eased);
    }
    return path;
}

std::vector<eng::Vec2> GesturePlayer::wiggle(eng::Vec2 centre, float reach) {
    std::vector<eng::Vec2> path;
    for (int i = 0; i <= kStrokeSteps; ++i) {
        const float t = static_cast<float>(i) / kStrokeSteps;
        // Two full turns in one stroke. With a reach of 10 the finger runs twice round a flat
        // ellipse 20 wide and 6 high.
        const auto angle = static_cast<float>(4 * std::numbers::pi * t);
        path.push_back(
            {centre.x + reach * std::sin(angle), centre.y + reach * 0.3f * std::cos(angle)});
    }
    return path;
}

std::vector<eng::Vec2> GesturePlayer::circle(eng::Vec2 centre, float radius) {
    std::vector<eng::Vec2> path;
    for (int i = 0; i <= kStrokeSteps; ++i) {
        // The first and last points are both to the right of the centre, so the ring closes.
        const auto angle = static_cast<float>(2 * std::numbers::pi * i / kStrokeSteps);
        path.push_back({centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)});
    }
    return path;
}

bool GesturePlayer::aim(const kit::SceneKit& scene, const kit::Gesture& gesture, eng::Vec2& start,
                        eng::Vec2& end, float& reach) {
    const eng::Node* target = gesture.target.get();
    // A target without a parent is no longer part of a scene, so its position would mean nothing.
    if (!target || !target->getParent() || !visibleCentre(*target, start)) return false;
    const eng::Rect box = kit::screenBox(*target);
    // A quarter of the shorter side, so an 80 by 60 box gives 15. The floor of 4 keeps strokes on
    // tiny targets from shrinking to nothing.
    reach = std::max(4.0f, std::min(box.size.width, box.size.height) / 4);
    end = start;
    if (gesture.kind != kit::Gesture::Kind::Drag) return true;
    // A destination node takes precedence over a fixed point, which is given in the scene's own
    // space.
    if (const eng::Node* destination = gesture.destination.get())
        return destination->getParent() && visibleCentre(*destination, end);
    if (gesture.point) end = toView(scene.convertToWorldSpace(*gesture.point));
    return true;
}

bool GesturePlayer::play(kit::SceneKit& scene, Finger& finger) {
    const kit::Gesture& gesture = scene.awaitedGesture();
    if (scene.hasHandedOff()) return false;
    if (!scene.touchEnabled() || gesture.kind == kit::Gesture::Kind::None) {
        // Counts idle calls in a row; the one that reaches kMaxIdleFrames returns false.
        return ++idleFrames_ < kMaxIdleFrames;
    }
    idleFrames_ = 0;
    if (gesture.kind == kit::Gesture::Kind::Aim) return false;  // needs the scene's own solver

    // An unchanged serial means the scene has not moved on. With kMaxRepeats at 8, a tap may be
    // repeated eight times after the count was reset, and the ninth repeat gives up.
    if (scene.gestureSerial() == lastSerial_) {
        ++repeats_;
        const bool stroke =
            gesture.kind == kit::Gesture::Kind::Rub || gesture.kind == kit::Gesture::Kind::Circle;
        if (repeats_ > (stroke ? kMaxStrokes : kMaxRepeats)) return false;
    } else {
        lastSerial_ = scene.gestureSerial();
        repeats_ = 0;
    }

    eng::Vec2 start;
    eng::Vec2 end;
    float reach = 0;
    // aim() has to run first, since it rejects a null target before shown() dereferences it. This
    // round is already counted in repeats_, so a target that stays hidden also ends in giving up.
    if (!aim(scene, gesture, start, end, reach) || !shown(*gesture.target)) {
        // The target is not where a child could touch it (yet): look again soon.
        finger.wait(kSettleSeconds);
        return true;
    }
    switch (gesture.kind) {
        case kit::Gesture::Kind::Tap:
            finger.tap(start);
            break;
        case kit::Gesture::Kind::Drag:
            finger.drag(glide(start, end, kGlideSteps));
            break;
        case kit::Gesture::Kind::Rub:
            finger.drag(wiggle(start, reach));
            break;
        case kit::Gesture::Kind::Circle:
            finger.drag(circle(start, reach));
            break;
        case kit::Gesture::Kind::None:
        case kit::Gesture::Kind::Aim:
            break;
    }
    finger.wait(kSettleSeconds);
    return true;
}

}  // namespace autoplay
