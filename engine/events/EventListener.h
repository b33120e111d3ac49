#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/base/Ref.h"

namespace eng {

class Node;
class Touch;

// The platform back key (Android's KEYCODE_BACK as the engine numbers it).
inline constexpr int kKeyBack = 6;

// A listener belongs to one node. It hears events only while its node is part
// of the running scene and its enabled flag is set; listeners of nodes drawn
// on top hear an event first.
class EventListener : public Ref {
public:
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    Node* getOwner() const { return owner_; }
    bool isRegistered() const { return owner_ != nullptr; }

private:
    friend class EventDispatcher;
    // Set on registration, so that dispatching needs no type tests.
    enum class Kind : uint8_t { Other, Touch, Touches, Key };
    Node* owner_ = nullptr;
    bool enabled_ = true;
    Kind kind_ = Kind::Other;
};

// Hears every touch phase with the list of touches (always the first finger).
class TouchesListener : public EventListener {
public:
    static TouchesListener* create();
    bool init() { return true; }

    using Handler = std::function<void(const std::vector<Touch*>&)>;
    Handler onTouchesBegan, onTouchesMoved, onTouchesEnded, onTouchesCancelled;
};

// One touch at a time, for widgets: a touch belongs to the listener whose
// began handler returns true; with swallowing on, nobody below hears it.
class TouchListener : public EventListener {
public:
    static TouchListener* create();
    bool init() { return true; }

    std::function<bool(Touch*)> onTouchBegan;
    std::function<void(Touch*)> onTouchMoved, onTouchEnded, onTouchCancelled;
    bool swallowTouches = false;
};

// Key presses and releases; with swallowing on, listeners below hear no key
// event this one hears (whether or not it has a handler for it).
class KeyListener : public EventListener {
public:
    static KeyListener* create();
    bool init() { return true; }

    using Handler = std::function<void(int keyCode)>;
    Handler onKeyPressed, onKeyReleased;
    bool swallowKeys = false;
};

}  // namespace eng
