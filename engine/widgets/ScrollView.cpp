/*
 * Scrolls a container vertically behind a clipping rectangle. The scroll position is the y of
 * inner_, from topY() (top shown) up to 0 (bottom shown). Touches arrive from the view's own
 * listener or are passed on by widgets inside it, and both go through beginDrag, moveDrag and
 * endDrag. The end of a drag may start a glide, an action on inner_ that a new touch or a jump
 * stops.
 */
#include "engine/widgets/ScrollView.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/actions/Compound.h"
#include "engine/actions/Intervals.h"
#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"
#include "engine/render/Renderer.h"

namespace eng {

namespace {
constexpr int kGlideTag = 0x5c40;
constexpr const char* kDragClockKey = "ScrollView.dragClock";
constexpr float kReleaseGlideSeconds = 0.8f;
constexpr float kSpringBackSeconds = 0.3f;
constexpr float kMinGlideSpeed = 60;  // view units per second
constexpr double kSpeedWindow = 0.1;  // seconds of motion that set the release speed
constexpr float kOverscrollResistance = 0.5f;
constexpr float kBarWidth = 6;
constexpr Color3B kBarColor{90, 90, 90};
}  // namespace

ScrollView* ScrollView::create() {
    return makeAutoreleased<ScrollView>();
}

bool ScrollView::init() {
    inner_ = Node::create();
    listener_ = createWidgetListener(
        [this](Touch* touch) {
            // Touches outside the view are refused.
            if (!touchHits(*this, touch->getLocation())) return false;
            beginDrag(*touch);
            return true;
        },
        [this](Touch* touch) { moveDrag(*touch); },
        [this](Touch* touch, bool cancelled) { endDrag(*touch, cancelled); });
    if (!inner_ || !listener_) return false;
    addChild(inner_);
    return true;
}

void ScrollView::onEnter() {
    listenOn(*listener_, *this);
    Node::onEnter();
}

// --- layout ----------------------------------------------------------------------

void ScrollView::setContentSize(Size size) {
    if (!inner_) {  // not initialised yet
        Node::setContentSize(size);
        return;
    }
    layOut(size, inner_->getContentSize());
}

void ScrollView::setInnerContainerSize(Size size) {
    layOut(getContentSize(), size);
}

// Keeps the distance between the tops of container and view when either size changes. With view
// 100, container 300 and y -150, belowTop is -50; growing the container to 400 makes topY() -300
// and y -250, so the same content stays at the top edge.
void ScrollView::layOut(Size view, Size inner) {
    // Must be measured before the sizes change below.
    const float belowTop =
        getContentSize().height - (inner_->getPositionY() + inner_->getContentSize().height);
    Node::setContentSize(view);
    // A container at least as tall as the view keeps topY() at or below 0, which the clamp in
    // limitedY requires.
    inner_->setContentSize(
        {std::max(inner.width, view.width), std::max(inner.height, view.height)});
    inner_->setPositionY(limitedY(topY() - belowTop));
}

float ScrollView::topY() const {
    // View 100 and container 300 give -200: the container's upper edge then meets the view's.
    return getContentSize().height - inner_->getContentSize().height;
}

float ScrollView::limitedY(float y) const {
    return std::clamp(y, topY(), 0.0f);
}

// --- positions ---------------------------------------------------------------------

void ScrollView::jumpToTop() {
    setInnerContainerPosition({inner_->getPositionX(), topY()});
}

void ScrollView::jumpToBottom() {
    setInnerContainerPosition({inner_->getPositionX(), 0});
}

void ScrollView::setInnerContainerPosition(Vec2 position) {
    // A running glide would overwrite the new position on its next step. The position is taken as
    // given, without limitedY.
    stopGlide();
    inner_->setPosition(position);
}

void ScrollView::scrollToTop(float seconds, bool attenuated) {
    if (seconds <= 0) {
        jumpToTop();
        return;
    }
    glideTo({inner_->getPositionX(), topY()}, seconds, attenuated);
}

void ScrollView::glideTo(Vec2 target, float seconds, bool attenuated) {
    // One glide at a time: two moves would fight over the position.
    stopGlide();
    MoveTo* move = MoveTo::create(seconds, target);
    Action* glide = attenuated ? ease::cubicOut(move) : static_cast<Action*>(move);
    // The tag belongs on the action that is run, the easing wrapper if there is one, so that
    // stopGlide finds it.
    glide->setTag(kGlideTag);
    inner_->runAction(glide);
}

void ScrollView::stopGlide() {
    inner_->stopActionByTag(kGlideTag);
}

// --- dragging --------------------------------------------------------------------

bool ScrollView::letsTouchThrough(Vec2 worldPoint) const {
    const Size size = getContentSize();
    // Tested in the view's own space, so its position and scale are accounted for.
    return Rect{0, 0, size.width, size.height}.containsPoint(convertToNodeSpace(worldPoint));
}

void ScrollView::descendantTouchBegan(const Touch& touch) {
    beginDrag(touch);
}
bool ScrollView::descendantTouchMoved(const Touch& touch) {
    return moveDrag(touch);
}
void ScrollView::descendantTouchEnded(const Touch& touch, bool cancelled) {
    endDrag(touch, cancelled);
}

float ScrollView::localY(const Touch& touch) const {
    // Measured in the view's space, not in inner_'s, which moves with the drag and would distort
    // the reading.
    return convertToNodeSpace(touch.getLocation()).y;
}

void ScrollView::beginDrag(const Touch& touch) {
    stopGlide();  // a finger on a gliding list stops it
    touchDown_ = true;
    dragging_ = false;
    // Moves are computed from these two starting values and not step by step, so errors don't
    // build up.
    startTouchY_ = localY(touch);
    startContainerY_ = inner_->getPositionY();
    dragClock_ = 0;
    samples_.clear();
    // Adds up frame times while the finger is down, to stamp the samples; endDrag removes it by
    // its key.
    schedule([this](float dt) { dragClock_ += dt; }, kDragClockKey);
}

// True means the view owns the gesture; a Button then cancels its press.
bool ScrollView::moveDrag(const Touch& touch) {
    if (!touchDown_) return false;
    if (!dragging_) {
        // Only vertical travel from the starting point counts, so a sideways slide never starts a
        // drag.
        const float moved =
            std::abs(touch.getLocationInView().y - touch.getStartLocationInView().y);
        if (moved <= kDragThreshold) return false;
        // Stays set until the touch ends, even if the finger comes back to where it started.
        dragging_ = true;
    }
    followFinger(touch);
    return true;
}

void ScrollView::followFinger(const Touch& touch) {
    const float wanted = startContainerY_ + (localY(touch) - startTouchY_);
    const float limited = limitedY(wanted);
    // Past an edge the container follows at half speed. With topY() -200 and wanted -220, limited
    // is -200 and the overscroll -10, so y becomes -210.
    const float overscroll = bounce_ ? (wanted - limited) * kOverscrollResistance : 0;
    inner_->setPositionY(limited + overscroll);
    // Stores the undamped position, so the release speed is the finger's own. The new sample is
    // never older than the window, so the trimming below cannot empty the queue.
    samples_.push_back({dragClock_, wanted});
    while (samples_.front().time < dragClock_ - kSpeedWindow) samples_.pop_front();
}

void ScrollView::endDrag(const Touch& touch, bool cancelled) {
    // Ignores an end without a begin, or a second end for the same touch.
    if (!touchDown_) return;
    touchDown_ = false;
    unschedule(kDragClockKey);
    const bool dragged = std::exchange(dragging_, false);
    // Adds a sample at the moment of release. After a long rest the older ones fall out of the
    // window, so the list doesn't glide off.
    if (dragged && !cancelled) followFinger(touch);
    const float y = inner_->getPositionY();
    const float x = inner_->getPositionX();
    // Past an edge: pulled there, or a tap stopped the spring back.
    if (y != limitedY(y)) {
        // Takes precedence over a glide from the release speed and applies to cancelled touches as
        // well: -210 springs back to -200.
        glideTo({x, limitedY(y)}, kSpringBackSeconds, true);
        return;
    }
    if (!dragged) return;
    // A cancelled touch gets no glide. Otherwise a speed of 600 carries the list 600 * 0.8 / 3 =
    // 160 units, or less if limitedY cuts it short.
    const float speed = cancelled ? 0 : releaseSpeed();
    if (std::abs(speed) < kMinGlideSpeed) return;
    // A cubic ease-out starts at three times its mean speed.
    glideTo({x, limitedY(y + speed * kReleaseGlideSeconds / 3)}, kReleaseGlideSeconds, true);
}

float ScrollView::releaseSpeed() const {
    if (samples_.size() < 2) return 0;
    const double elapsed = samples_.back().time - samples_.front().time;
    // Moves within one frame share a clock value, and dividing by that zero must be avoided.
    if (elapsed <= 0) return 0;
    // Mean speed over the window: from -150 to -120 in 0.1 seconds is 300 units per second,
    // towards the bottom of the content.
    return static_cast<float>((samples_.back().y - samples_.front().y) / elapsed);
}

// --- drawing -----------------------------------------------------------------------

void ScrollView::visitChildren(Renderer& renderer, const AffineTransform& nodeToWorld) {
    const Size size = getContentSize();
    renderer.pushClipRect(nodeToWorld.applyToRect({0, 0, size.width, size.height}));
    // Children come first so that the bar lies on top of them; both are drawn inside the clip,
    // which must be popped afterwards.
    Node::visitChildren(renderer, nodeToWorld);
    drawScrollBar(renderer, nodeToWorld);
    renderer.popClipRect();
}

void ScrollView::drawScrollBar(Renderer& renderer, const AffineTransform& nodeToWorld) const {
    const Size view = getContentSize();
    const float innerHeight = inner_->getContentSize().height;
    // A container taller than the view also means topY() isn't 0, so the division below is valid.
    if (scrollBarOpacity_ == 0 || innerHeight <= view.height) return;
    // The bar takes the share of the view that the view takes of the content: view 100 and
    // container 400 give 25.
    const float barHeight = view.height * view.height / innerHeight;
    // 1 with the top shown, 0 with the bottom shown.
    const float fromBottom = std::clamp(inner_->getPositionY() / topY(), 0.0f, 1.0f);
    // With that bar of 25 and y halfway, at -150 of -300, its lower edge is at 75 * 0.5 = 37.5.
    // The clamp keeps the bar inside the view during overscroll.
    const Rect bar{view.width - kBarWidth, (view.height - barHeight) * fromBottom, kBarWidth,
                   barHeight};
    QuadCommand quad;  // no texture: a plain quad
    // Each corner is transformed by itself, so the bar turns and scales with the view.
    quad.corners[0] = nodeToWorld.apply({bar.minX(), bar.minY()});
    quad.corners[1] = nodeToWorld.apply({bar.maxX(), bar.minY()});
    quad.corners[2] = nodeToWorld.apply({bar.minX(), bar.maxY()});
    quad.corners[3] = nodeToWorld.apply({bar.maxX(), bar.maxY()});
    quad.color = {kBarColor.r, kBarColor.g, kBarColor.b, scrollBarOpacity_};
    renderer.submitQuad(quad);
}

}  // namespace eng
