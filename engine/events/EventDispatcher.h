#pragma once

#include <optional>
#include <unordered_map>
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

    // Platform input; locations in view coordinates.
    void touchBegan(int id, Vec2 viewLocation);
    void touchMoved(int id, Vec2 viewLocation);
    void touchEnded(int id, Vec2 viewLocation);
    void touchCancelled(int id, Vec2 viewLocation);
    void keyPressed(int keyCode);
    void keyReleased(int keyCode);

    bool isTouchActive() const { return activeTouch_.has_value(); }
    void clear();

private:
    enum class Phase { Moved, Ended, Cancelled };
    // Listeners of the running scene, topmost node first.
    std::vector<RefPtr<EventListener>> listenersInPriorityOrder() const;
    bool canHear(const EventListener& listener) const;
    void finishTouch(Phase phase, int id, Vec2 viewLocation);

    std::unordered_map<Node*, std::vector<RefPtr<EventListener>>> byNode_;
    std::optional<Touch> activeTouch_;
    std::vector<RefPtr<TouchListener>> claimedBy_;
    bool swallowed_ = false;
};

}  // namespace eng
