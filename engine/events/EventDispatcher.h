#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_set>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"

namespace eng {

class Node;

// Routes input from the platform to listeners. Only the first finger counts:
// while it is down, other fingers are not delivered at all.
class EventDispatcher {
public:
    EventDispatcher() = default;
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;
    ~EventDispatcher();

    void addListener(EventListener* listener, Node* owner);
    void removeListener(EventListener* listener);
    void removeListenersForNode(Node* owner);
    std::size_t listenerCount() const;

    // Platform input; locations in view coordinates. A touch event says
    // whether it was taken: not while another finger is down, and not for a
    // finger other than the one that is. A press of the finger that is down
    // ends its touch first.
    bool touchBegan(int id, Vec2 viewLocation);
    bool touchMoved(int id, Vec2 viewLocation);
    bool touchEnded(int id, Vec2 viewLocation);
    bool touchCancelled(int id, Vec2 viewLocation);
    void keyPressed(int keyCode);
    void keyReleased(int keyCode);

    bool isTouchActive() const { return activeTouch_.has_value(); }
    // Presses taken so far: a tap that begins and ends between two looks
    // still shows as a change.
    std::uint64_t pressCount() const { return presses_; }
    void clear();

private:
    enum class Phase { Moved, Ended, Cancelled };
    // The running scene's listeners by kind, topmost node first; within one
    // node the listener added last comes first.
    struct PriorityOrder {
        std::vector<RefPtr<TouchListener>> touch;
        std::vector<RefPtr<TouchesListener>> touches;
        std::vector<RefPtr<KeyListener>> keys;
    };
    // Rebuilt only after the listeners, the running scene or a tree changed.
    // Each dispatch holds its own reference, so handlers may change all three.
    std::shared_ptr<const PriorityOrder> priorityOrder();
    static bool canHear(const EventListener& listener);
    bool finishTouch(Phase phase, int id, Vec2 viewLocation);
    void dispatchKey(int keyCode, KeyListener::Handler KeyListener::*handler);

    // Each node keeps its own listeners; this only knows which nodes have any.
    std::unordered_set<Node*> owners_;
    std::size_t listenerCount_ = 0;
    std::shared_ptr<const PriorityOrder> order_;
    const Node* orderScene_ = nullptr;
    uint64_t orderRevision_ = 0;
    std::optional<Touch> activeTouch_;
    std::vector<RefPtr<TouchListener>> claimedBy_;
    bool swallowed_ = false;
    std::uint64_t presses_ = 0;
};

}  // namespace eng
