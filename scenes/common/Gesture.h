#pragma once

#include <cstdint>
#include <optional>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "engine/nodes/Node.h"

namespace kit {

// What the story waits for the child to do next. A scene's step driver
// publishes it where it moves the story on (SceneKit::awaitGesture), and both
// the pointing hand and the autoplay player read it from there, so the hint
// on screen and what the player does cannot disagree.
struct Gesture {
    enum class Kind {
        None,    // nothing to do now: an animation runs, or the scene is done
        Tap,     // a tap on `target`
        Drag,    // press on `target`, carry it to `destination` or `point`, let go
        Rub,     // small wiggles over `target` until the scene moves on
        Circle,  // round strokes inside `target`'s box until the scene moves on
        Aim,     // live aim at moving things: a scene's own solver plays it
    };

    Kind kind = Kind::None;
    eng::RefPtr<eng::Node> target;
    // Where a drag ends: a node's visible centre, else `point`.
    eng::RefPtr<eng::Node> destination;
    // A drag's end in the scene layer's coordinates (when there is no destination node).
    std::optional<eng::Vec2> point;

    static Gesture none() { return {}; }
    static Gesture tap(eng::Node* target) { return {Kind::Tap, target, nullptr, std::nullopt}; }
    static Gesture drag(eng::Node* from, eng::Node* to) {
        return {Kind::Drag, from, to, std::nullopt};
    }
    static Gesture dragTo(eng::Node* from, eng::Vec2 layerPoint) {
        return {Kind::Drag, from, nullptr, layerPoint};
    }
    static Gesture rub(eng::Node* target) { return {Kind::Rub, target, nullptr, std::nullopt}; }
    static Gesture circle(eng::Node* zone) { return {Kind::Circle, zone, nullptr, std::nullopt}; }
    static Gesture aim() { return {Kind::Aim, nullptr, nullptr, std::nullopt}; }
};

// The gesture's name as traces write it: "none", "tap", "drag", "rub", "circle" or "aim".
constexpr const char* gestureName(Gesture::Kind kind) {
    switch (kind) {
        case Gesture::Kind::None:
            return "none";
        case Gesture::Kind::Tap:
            return "tap";
        case Gesture::Kind::Drag:
            return "drag";
        case Gesture::Kind::Rub:
            return "rub";
        case Gesture::Kind::Circle:
            return "circle";
        case Gesture::Kind::Aim:
            return "aim";
    }
    return "none";
}

// How the pointing hand moves for a gesture, in its parent's coordinates:
// Bob goes from `from` to `to` and back; Glide goes from `from` to `to`,
// vanishes and starts again; Round circles `to` through `from`, one round
// in `seconds`.
struct HandMove {
    enum class Style { Bob, Glide, Round };
    eng::Vec2 from;
    eng::Vec2 to;
    double seconds = 0.4;
    Style style = Style::Bob;
};

}  // namespace kit
