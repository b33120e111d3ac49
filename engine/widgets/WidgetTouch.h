#pragma once

#include <functional>

#include "engine/base/Types.h"

namespace eng {

class Node;
class Touch;
class TouchListener;

// A container (a scroll view) that limits where the widgets inside it can be
// touched and may take over a gesture that one of them claimed. Widgets tell
// their nearest interceptor about every phase of the touches they claim, so
// the container works even though the widget swallowed the touch.
class TouchInterceptor {
public:
    // False where the container hides its content (clipped away).
    virtual bool letsTouchThrough(Vec2 worldPoint) const = 0;
    virtual void descendantTouchBegan(const Touch& touch) = 0;
    // True once the container owns the gesture; the widget then cancels its
    // touch but keeps reporting the remaining phases.
    virtual bool descendantTouchMoved(const Touch& touch) = 0;
    virtual void descendantTouchEnded(const Touch& touch, bool cancelled) = 0;

protected:
    ~TouchInterceptor() = default;
};

// Whether a touch at `worldPoint` can reach `node`: it and all its ancestors
// are visible and no intercepting ancestor hides the point.
bool touchReaches(const Node& node, Vec2 worldPoint);
// Whether `worldPoint` lies on the node's content rectangle and reaches it.
bool touchHits(const Node& node, Vec2 worldPoint);
// The closest ancestor that intercepts touches, or nullptr.
Node* nearestTouchInterceptor(const Node& node);

// A swallowing one-touch listener for a widget; `ended` also hears cancelled
// touches, with `cancelled` set.
TouchListener* createWidgetListener(std::function<bool(Touch*)> began,
                                    std::function<void(Touch*)> moved,
                                    std::function<void(Touch*, bool cancelled)> ended);
// Registers the listener on `owner` unless it already is. Widgets call it on
// entering the tree: leaving the tree for good drops a node's listeners, and
// a widget that is added again must still work.
void listenOn(TouchListener& listener, Node& owner);

}  // namespace eng
