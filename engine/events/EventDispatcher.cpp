/*
 * Takes touches and keys from the platform and hands them to the listeners of the running scene.
 * Registration stores listeners in their nodes and drops the cached order; the next event rebuilds
 * it from the scene's draw order. A press is offered to the touch listeners first, and those that
 * claim it get its moves and its end through finishTouch(). The touches listeners follow, unless a
 * claimer swallowed the press. Handlers may change listeners or touch state, so the dispatch works
 * on copies and asks canHear() before each call.
 */
#include "engine/events/EventDispatcher.h"

#include <algorithm>
#include <utility>

#include "engine/director/Director.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/Scene.h"

namespace eng {

EventDispatcher::~EventDispatcher() {
    clear();
}

void EventDispatcher::addListener(EventListener* listener, Node* owner) {
    // A registered listener stays with its first owner; it has to be removed before it can move to
    // another.
    if (!listener || !owner || listener->owner_) return;
    listener->owner_ = owner;
    using Kind = EventListener::Kind;
    // priorityOrder() relies on this kind for its static casts, so it must match the real type.
    listener->kind_ = dynamic_cast<TouchListener*>(listener)     ? Kind::Touch
                      : dynamic_cast<TouchesListener*>(listener) ? Kind::Touches
                      : dynamic_cast<KeyListener*>(listener)     ? Kind::Key
                                                                 : Kind::Other;
    owner->listeners_.emplace_back(listener);
    owners_.insert(owner);
    ++listenerCount_;
    order_.reset();
}

void EventDispatcher::removeListener(EventListener* listener) {
    if (!listener || !listener->owner_) return;
    // Clearing the owner makes canHear() refuse the listener in a dispatch that is still walking
    // an older order.
    Node* owner = std::exchange(listener->owner_, nullptr);
    auto& list = owner->listeners_;
    // This may drop the last reference, so the listener is not touched afterwards.
    list.erase(std::remove(list.begin(), list.end(), listener), list.end());
    if (list.empty()) owners_.erase(owner);
    --listenerCount_;
    order_.reset();
}

void EventDispatcher::removeListenersForNode(Node* owner) {
    if (owner->listeners_.empty()) return;
    // The local list keeps the listeners alive until their owner_ is cleared below.
    const std::vector<RefPtr<EventListener>> list = std::move(owner->listeners_);
    owner->listeners_.clear();
    owners_.erase(owner);
    listenerCount_ -= list.size();
    for (const RefPtr<EventListener>& listener : list) listener->owner_ = nullptr;
    order_.reset();
}

std::size_t EventDispatcher::listenerCount() const {
    return listenerCount_;
}

void EventDispatcher::clear() {
    // owners_ holds plain pointers, so a node must be taken out of it before it is destroyed.
    for (Node* owner : owners_) {
        for (const RefPtr<EventListener>& listener : owner->listeners_) listener->owner_ = nullptr;
        owner->listeners_.clear();
    }
    owners_.clear();
    listenerCount_ = 0;
    order_.reset();
    // A touch in progress is forgotten without an ended or cancelled call.
    activeTouch_.reset();
    claimedBy_.clear();
    swallowed_ = false;
    presses_ = 0;
}

std::shared_ptr<const EventDispatcher::PriorityOrder> EventDispatcher::priorityOrder() {
    Scene* scene = Director::instance().getRunningScene();
    // An empty order is cached too, so a scene without listeners is not walked again for each
    // event.
    if (order_ && orderScene_ == scene && orderRevision_ == Node::graphRevision_) return order_;
    auto order = std::make_shared<PriorityOrder>();
    if (scene && listenerCount_ > 0) {
        std::vector<Node*> owners;  // bottom first
        scene->forEachInDrawOrder([&](Node* node) {
            if (!node->listeners_.empty()) owners.push_back(node);
        });
        // Both loops run backwards. With node A drawn below B, and B holding listeners 1 and 2 in
        // that order, the result is 2, 1, then A's.
        for (auto owner = owners.rbegin(); owner != owners.rend(); ++owner) {
            const auto& listeners = (*owner)->listeners_;
            for (auto it = listeners.rbegin(); it != listeners.rend(); ++it) {
                EventListener* listener = it->get();
                switch (listener->kind_) {
                    case EventListener::Kind::Touch:
                        order->touch.emplace_back(static_cast<TouchListener*>(listener));
                        break;
                    case EventListener::Kind::Touches:
                        order->touches.emplace_back(static_cast<TouchesListener*>(listener));
                        break;
                    case EventListener::Kind::Key:
                        order->keys.emplace_back(static_cast<KeyListener*>(listener));
                        break;
                    // A listener of none of the three kinds is counted but gets no events.
                    case EventListener::Kind::Other:
                        break;
                }
            }
        }
    }
    order_ = std::move(order);
    orderScene_ = scene;
    orderRevision_ = Node::graphRevision_;
    return order_;
}

// Asked just before each call, since an earlier handler may have removed or disabled the listener
// or stopped its node.
bool EventDispatcher::canHear(const EventListener& listener) {
    return listener.owner_ && listener.enabled_ && listener.owner_->isRunning();
}

bool EventDispatcher::touchBegan(int id, Vec2 viewLocation) {
    // The finger that is down pressing again means its lift is late or lost
    // (a fast double tap replayed, or a platform that dropped the up): its
    // touch ends where it was last seen, so the new press is not lost.
    if (activeTouch_ && activeTouch_->getId() == id)
        finishTouch(Phase::Ended, id, activeTouch_->getLocationInView());
    if (activeTouch_) return false;  // another finger is already down
    activeTouch_.emplace(id, viewLocation, Director::instance().getWinSize().height);
    ++presses_;
    claimedBy_.clear();
    swallowed_ = false;
    // Handlers get a copy, because one of them may end the touch and so empty activeTouch_.
    Touch touch = *activeTouch_;
    const auto order = priorityOrder();
    for (const RefPtr<TouchListener>& single : order->touch) {
        if (!canHear(*single) || !single->onTouchBegan) continue;
        // Several listeners can claim one press: a claimer that does not swallow is recorded and
        // the offer goes on to those below.
        if (single->onTouchBegan(&touch)) {
            claimedBy_.push_back(single);
            if (single->swallowTouches) {
                // Remembered for the whole touch, so the touches listeners miss its moves and end
                // as well as its start.
                swallowed_ = true;
                return true;
            }
        }
    }
    const std::vector<Touch*> touches{&touch};
    for (const RefPtr<TouchesListener>& multi : order->touches)
        if (canHear(*multi) && multi->onTouchesBegan) multi->onTouchesBegan(touches);
    // True means the press was accepted as the active touch, even if no listener claimed it.
    return true;
}

bool EventDispatcher::touchMoved(int id, Vec2 viewLocation) {
    return finishTouch(Phase::Moved, id, viewLocation);
}
bool EventDispatcher::touchEnded(int id, Vec2 viewLocation) {
    return finishTouch(Phase::Ended, id, viewLocation);
}
bool EventDispatcher::touchCancelled(int id, Vec2 viewLocation) {
    return finishTouch(Phase::Cancelled, id, viewLocation);
}

// Serves moves as well as ends. An event for a finger other than the active one is refused.
bool EventDispatcher::finishTouch(Phase phase, int id, Vec2 viewLocation) {
    if (!activeTouch_ || activeTouch_->getId() != id) return false;
    activeTouch_->moveTo(viewLocation);
    Touch touch = *activeTouch_;
    // Copied now, since a handler may begin a new touch, which resets the member.
    const bool swallowed = swallowed_;
    std::vector<RefPtr<TouchListener>> ending;
    // An ending touch is cleared before its handlers run, so one of them can begin a new touch.
    // Its claims go into claimedBy_ while this loop keeps to the old list.
    if (phase != Phase::Moved) {
        ending.swap(claimedBy_);
        activeTouch_.reset();
    }
    // By index: a handler may end the touch and so empty the claimed list.
    const auto& claimed = phase == Phase::Moved ? claimedBy_ : ending;
    for (std::size_t i = 0; i < claimed.size(); ++i) {
        // A reference of its own keeps the listener, and the handler inside it, alive through the
        // call even if the list is emptied.
        const RefPtr<TouchListener> single = claimed[i];
        if (!canHear(*single)) continue;
        const auto& handler = phase == Phase::Moved   ? single->onTouchMoved
                              : phase == Phase::Ended ? single->onTouchEnded
                                                      : single->onTouchCancelled;
        if (handler) handler(&touch);
    }
    if (swallowed) return true;
    const std::vector<Touch*> touches{&touch};
    // Fetched after the claimers have run, so changes they made to listeners or scene nodes
    // already count.
    const auto order = priorityOrder();
    for (const RefPtr<TouchesListener>& multi : order->touches) {
        if (!canHear(*multi)) continue;
        const auto& handler = phase == Phase::Moved   ? multi->onTouchesMoved
                              : phase == Phase::Ended ? multi->onTouchesEnded
                                                      : multi->onTouchesCancelled;
        if (handler) handler(touches);
    }
    return true;
}

void EventDispatcher::keyPressed(int keyCode) {
    dispatchKey(keyCode, &KeyListener::onKeyPressed);
}

void EventDispatcher::keyReleased(int keyCode) {
    dispatchKey(keyCode, &KeyListener::onKeyReleased);
}

// The member pointer picks the pressed or the released handler, so both share one walk from the
// top down.
void EventDispatcher::dispatchKey(int keyCode, KeyListener::Handler KeyListener::*handler) {
    const auto order = priorityOrder();
    for (const RefPtr<KeyListener>& keys : order->keys) {
        if (!canHear(*keys)) continue;
        if (const auto& handle = keys.get()->*handler) handle(keyCode);
        // Read after the handler, which can therefore still decide whether this key goes further
        // down.
        if (keys->swallowKeys) return;
    }
}

}  // namespace eng
