#pragma once

#include <cstdint>
#include <deque>

#include "engine/nodes/Node.h"
#include "engine/widgets/WidgetTouch.h"

namespace eng {

class Touch;
class TouchListener;

// A vertically scrolling list. Its content size is the visible area; content
// goes into the inner container (getInnerContainer()->addChild), which sits
// with its bottom-left corner at the container position in the view's space:
// "top" shows the container's top edge at the view's top edge (y = view
// height - inner height), "bottom" is y = 0. Drawing is clipped to the view.
//
// Dragging scrolls once the finger has moved more than a few pixels, also
// when the touch began on a button inside (which then gets Canceled); a fast
// release glides on and slows down. Without bounce the content stays inside
// its limits; with bounce it can be pulled past them and springs back.
class ScrollView : public Node, public TouchInterceptor {
public:
    enum class Direction { Vertical };

    static constexpr float kDragThreshold = 10;  // window pixels before a drag scrolls

    static ScrollView* create();
    bool init() override;

    // Resizing keeps the content's distance from the top edge.
    void setContentSize(Size size) override;
    // Grown to at least the visible size.
    void setInnerContainerSize(Size size);
    Size getInnerContainerSize() const { return inner_->getContentSize(); }
    Node* getInnerContainer() const { return inner_; }

    void setDirection(Direction direction) { direction_ = direction; }
    Direction getDirection() const { return direction_; }
    void setBounceEnabled(bool enabled) { bounce_ = enabled; }
    bool isBounceEnabled() const { return bounce_; }
    // A thin bar at the right edge shows the position; 0 hides it.
    void setScrollBarOpacity(uint8_t opacity) { scrollBarOpacity_ = opacity; }
    uint8_t getScrollBarOpacity() const { return scrollBarOpacity_; }

    // Jumps and explicit positions stop any glide; positions are not clamped.
    void jumpToTop();
    void jumpToBottom();
    void setInnerContainerPosition(Vec2 position);
    Vec2 getInnerContainerPosition() const { return inner_->getPosition(); }
    // Glides to the top in `seconds`, slowing down towards the end when
    // `attenuated`, at an even speed otherwise.
    void scrollToTop(float seconds, bool attenuated);

    void onEnter() override;

    bool letsTouchThrough(Vec2 worldPoint) const override;
    void descendantTouchBegan(const Touch& touch) override;
    bool descendantTouchMoved(const Touch& touch) override;
    void descendantTouchEnded(const Touch& touch, bool cancelled) override;

protected:
    void visitChildren(Renderer& renderer, const AffineTransform& nodeToWorld) override;

private:
    struct Sample {
        double time;
        float y;
    };

    void layOut(Size view, Size inner);
    float topY() const;
    float limitedY(float y) const;
    void glideTo(Vec2 target, float seconds, bool attenuated);
    void stopGlide();
    void beginDrag(const Touch& touch);
    bool moveDrag(const Touch& touch);
    void followFinger(const Touch& touch);
    void endDrag(const Touch& touch, bool cancelled);
    float localY(const Touch& touch) const;
    float releaseSpeed() const;
    void drawScrollBar(Renderer& renderer, const AffineTransform& nodeToWorld) const;

    Node* inner_ = nullptr;  // owned as a child
    RefPtr<TouchListener> listener_;
    Direction direction_ = Direction::Vertical;
    bool bounce_ = false;
    uint8_t scrollBarOpacity_ = 0;

    bool touchDown_ = false;
    bool dragging_ = false;
    float startTouchY_ = 0;      // touch start in this node's space
    float startContainerY_ = 0;  // container y at the touch start
    double dragClock_ = 0;       // seconds since the touch start
    std::deque<Sample> samples_;
};

}  // namespace eng
