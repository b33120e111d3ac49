#pragma once

#include <functional>
#include <string>

#include "engine/nodes/Node.h"

namespace eng {
class Sprite;
class Touch;
}  // namespace eng

// A grown-ups' check laid over the running scene before the host opens
// anything outside the game: press and hold the panel for three seconds.
// "Cancel" (or the back key) closes it. While it is open the scene below
// hears no touches and no keys. There is one gate at a time.
class ParentalGate : public eng::Node {
public:
    static constexpr float kHoldSeconds = 3.0f;

    // Lays a gate over the top scene of the director's stack; null when there
    // is none. `onPassed` runs once the grown-up has held long enough. While
    // a gate is open on the running scene, another call returns that gate and
    // changes nothing (a child's taps in a frame would stack gates); a gate
    // left on a scene that was covered since is closed for the new one.
    static ParentalGate* open(const std::string& purpose, std::function<void()> onPassed);
    static ParentalGate* create(const std::string& purpose, std::function<void()> onPassed);
    using eng::Node::init;
    bool init(const std::string& purpose, std::function<void()> onPassed);
    ~ParentalGate() override;

    // The hold panel and the cancel button in the gate's (the scene's) coordinates.
    eng::Rect holdArea() const { return holdArea_; }
    eng::Rect cancelArea() const { return cancelArea_; }

private:
    bool touchBegan(eng::Touch* touch);
    void touchMoved(eng::Touch* touch);
    void touchEnded(eng::Touch* touch);
    void tick(float dt);
    void setHeld(float seconds);
    void close();

    static ParentalGate* opened_;  // the gate open now, if any

    std::function<void()> onPassed_;
    eng::Rect holdArea_;
    eng::Rect cancelArea_;
    eng::Sprite* progress_ = nullptr;
    bool holding_ = false;
    bool cancelPressed_ = false;
    float held_ = 0;
};
