#include "engine/events/EventDispatcher.h"

#include <algorithm>

#include "engine/director/Director.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/Scene.h"

namespace eng {

EventDispatcher::~EventDispatcher() { clear(); }

void EventDispatcher::addListener(EventListener* listener, Node* owner) {
    if (!listener || !owner || listener->owner_) return;
    listener->owner_ = owner;
    byNode_[owner].emplace_back(listener);
    ++owner->listenerCount_;
}

void EventDispatcher::removeListener(EventListener* listener) {
    if (!listener || !listener->owner_) return;
    Node* owner = listener->owner_;
    auto& list = byNode_[owner];
    list.erase(std::remove(list.begin(), list.end(), listener), list.end());
    listener->owner_ = nullptr;
    if (--owner->listenerCount_ == 0 || list.empty()) byNode_.erase(owner);
}

void EventDispatcher::removeListenersForNode(Node* owner) {
    auto it = byNode_.find(owner);
    if (it == byNode_.end()) return;
    const std::vector<RefPtr<EventListener>> list = std::move(it->second);
    byNode_.erase(it);
    owner->listenerCount_ = 0;
    for (const RefPtr<EventListener>& listener : list) listener->owner_ = nullptr;
}

std::size_t EventDispatcher::listenerCount() const {
    std::size_t count = 0;
    for (const auto& [node, list] : byNode_) count += list.size();
    return count;
}

void EventDispatcher::clear() {
    for (auto& [node, list] : byNode_) {
        node->listenerCount_ = 0;
        for (const RefPtr<EventListener>& listener : list) listener->owner_ = nullptr;
    }
    byNode_.clear();
    activeTouch_.reset();
    claimedBy_.clear();
}

std::vector<RefPtr<EventListener>> EventDispatcher::listenersInPriorityOrder() const {
    std::vector<RefPtr<EventListener>> ordered;
    Scene* scene = Director::instance().getRunningScene();
    if (!scene || byNode_.empty()) return ordered;
    scene->forEachInDrawOrder([&](Node* node) {
        if (node->listenerCount_ == 0) return;
        const auto it = byNode_.find(node);
        if (it == byNode_.end()) return;
        // Within one node the listener added last hears first.
        ordered.insert(ordered.end(), it->second.rbegin(), it->second.rend());
    });
    std::reverse(ordered.begin(), ordered.end());
    return ordered;
}

bool EventDispatcher::canHear(const EventListener& listener) const {
    return listener.owner_ && listener.enabled_ && listener.owner_->isRunning();
}

void EventDispatcher::touchBegan(int id, Vec2 viewLocation) {
    if (activeTouch_) return;  // another finger is already down
    activeTouch_.emplace(id, viewLocation, Director::instance().getWinSize().height);
    claimedBy_.clear();
    swallowed_ = false;
    Touch touch = *activeTouch_;
    const auto listeners = listenersInPriorityOrder();
    for (const RefPtr<EventListener>& listener : listeners) {
        auto* single = dynamic_cast<TouchListener*>(listener.get());
        if (!single || !canHear(*single) || !single->onTouchBegan) continue;
        if (single->onTouchBegan(&touch)) {
            claimedBy_.emplace_back(single);
            if (single->swallowTouches) {
                swallowed_ = true;
                break;
            }
        }
    }
    if (swallowed_) return;
    const std::vector<Touch*> touches{&touch};
    for (const RefPtr<EventListener>& listener : listeners) {
        auto* multi = dynamic_cast<TouchesListener*>(listener.get());
        if (multi && canHear(*multi) && multi->onTouchesBegan) multi->onTouchesBegan(touches);
    }
}

void EventDispatcher::touchMoved(int id, Vec2 viewLocation) {
    finishTouch(Phase::Moved, id, viewLocation);
}
void EventDispatcher::touchEnded(int id, Vec2 viewLocation) {
    finishTouch(Phase::Ended, id, viewLocation);
}
void EventDispatcher::touchCancelled(int id, Vec2 viewLocation) {
    finishTouch(Phase::Cancelled, id, viewLocation);
}

void EventDispatcher::finishTouch(Phase phase, int id, Vec2 viewLocation) {
    if (!activeTouch_ || activeTouch_->getId() != id) return;
    activeTouch_->moveTo(viewLocation);
    Touch touch = *activeTouch_;
    const auto claimed = claimedBy_;
    const bool swallowed = swallowed_;
    if (phase != Phase::Moved) {
        activeTouch_.reset();
        claimedBy_.clear();
    }
    for (const RefPtr<TouchListener>& single : claimed) {
        if (!canHear(*single)) continue;
        const auto& handler = phase == Phase::Moved   ? single->onTouchMoved
                              : phase == Phase::Ended ? single->onTouchEnded
                                                      : single->onTouchCancelled;
        if (handler) handler(&touch);
    }
    if (swallowed) return;
    const std::vector<Touch*> touches{&touch};
    for (const RefPtr<EventListener>& listener : listenersInPriorityOrder()) {
        auto* multi = dynamic_cast<TouchesListener*>(listener.get());
        if (!multi || !canHear(*multi)) continue;
        const auto& handler = phase == Phase::Moved   ? multi->onTouchesMoved
                              : phase == Phase::Ended ? multi->onTouchesEnded
                                                      : multi->onTouchesCancelled;
        if (handler) handler(touches);
    }
}

void EventDispatcher::keyPressed(int keyCode) {
    for (const RefPtr<EventListener>& listener : listenersInPriorityOrder()) {
        auto* keys = dynamic_cast<KeyListener*>(listener.get());
        if (keys && canHear(*keys) && keys->onKeyPressed) keys->onKeyPressed(keyCode);
    }
}

void EventDispatcher::keyReleased(int keyCode) {
    for (const RefPtr<EventListener>& listener : listenersInPriorityOrder()) {
        auto* keys = dynamic_cast<KeyListener*>(listener.get());
        if (keys && canHear(*keys) && keys->onKeyReleased) keys->onKeyReleased(keyCode);
    }
}

}  // namespace eng
