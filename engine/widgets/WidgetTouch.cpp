/*
 * Answers whether a point in world space can land on a widget, and builds the listeners widgets
 * hear touches through. touchHits tests the node's own rectangle, then touchReaches climbs the
 * parents, where a hidden ancestor or a refusing interceptor ends the search.
 */
#include "engine/widgets/WidgetTouch.h"

#include "engine/director/Director.h"
#include "engine/events/EventListener.h"
#include "engine/nodes/Node.h"

namespace eng {

bool touchReaches(const Node& node, Vec2 worldPoint) {
    if (!node.isVisible()) return false;
    for (const Node* p = node.getParent(); p; p = p->getParent()) {
        if (!p->isVisible()) return false;
        const auto* interceptor = dynamic_cast<const TouchInterceptor*>(p);
        if (interceptor && !interceptor->letsTouchThrough(worldPoint)) return false;
    }
    return true;
}

bool touchHits(const Node& node, Vec2 worldPoint) {
    const Size size = node.getContentSize();
    const Rect local{0, 0, size.width, size.height};
    return local.containsPoint(node.convertToNodeSpace(worldPoint)) &&
           touchReaches(node, worldPoint);
}

// The result is typed as a plain Node, so a caller must cast it to TouchInterceptor again to
// report touches to it.
Node* nearestTouchInterceptor(const Node& node) {
    for (Node* p = node.getParent(); p; p = p->getParent())
        if (dynamic_cast<TouchInterceptor*>(p)) return p;
    return nullptr;
}

TouchListener* createWidgetListener(std::function<bool(Touch*)> began,
                                    std::function<void(Touch*)> moved,
                                    std::function<void(Touch*, bool cancelled)> ended) {
    TouchListener* listener = TouchListener::create();
    if (!listener) return nullptr;
    listener->swallowTouches = true;
    listener->onTouchBegan = std::move(began);
    listener->onTouchMoved = std::move(moved);
    // Both lambdas hold their own copy of `ended`, since the parameter is gone by the time a touch
    // finishes or is cancelled.
    listener->onTouchEnded = [ended](Touch* touch) { ended(touch, false); };
    listener->onTouchCancelled = [ended](Touch* touch) { ended(touch, true); };
    return listener;
}

void listenOn(TouchListener& listener, Node& owner) {
    if (!listener.isRegistered())
        Director::instance().eventDispatcher().addListener(&listener, &owner);
}

}  // namespace eng
