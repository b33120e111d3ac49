/*
 * Runs a press gesture on a picture and reports it through one callback. The listener made in init
 * feeds touchBegan, touchMoved and touchEnded. Each of them first informs the enclosing
 * interceptor, if there is one, which may take the gesture over for scrolling. State changes go
 * through refreshPicture, which derives the shown picture, tint and scale from the flags.
 */
#include "engine/widgets/Button.h"

#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"
#include "engine/widgets/WidgetTouch.h"

namespace eng {

namespace {
constexpr Color3B kDarkened{160, 160, 160};

TouchInterceptor* asInterceptor(const RefPtr<Node>& node) {
    return dynamic_cast<TouchInterceptor*>(node.get());
}
}  // namespace

Button* Button::create(const std::string& normal, const std::string& pressed,
                       const std::string& disabled) {
    return makeAutoreleased<Button>(normal, pressed, disabled);
}

bool Button::init(const std::string& normal, const std::string& pressed,
                  const std::string& disabled) {
    if (!initPicture(normal, {pressed, disabled})) return false;
    pressedFile_ = pressed;
    disabledFile_ = disabled;
    listener_ = createWidgetListener(
        [this](Touch* touch) { return touchBegan(touch); },
        [this](Touch* touch) { touchMoved(touch); },
        [this](Touch* touch, bool cancelled) { touchEnded(touch, cancelled); });
    return listener_ != nullptr;
}

void Button::onEnter() {
    // The listener is built once in init and handed over again on each enter.
    listenOn(*listener_, *this);
    Node::onEnter();
}

void Button::cleanup() {
    interceptor_.reset();
    tracking_ = false;
    held_ = false;
    PictureNode::cleanup();
}

void Button::setSwallowTouches(bool swallow) {
    listener_->swallowTouches = swallow;
}

void Button::setZoomScale(float zoom) {
    zoomScale_ = zoom;
    refreshPicture();
}

void Button::setHighlighted(bool highlighted) {
    highlighted_ = highlighted;
    refreshPicture();
}

// Disabling in mid-touch leaves interceptor_ set, so the enclosing view still hears the rest of
// the gesture while tracking_ silences the button's own events.
void Button::setEnabled(bool enabled) {
    enabled_ = enabled;
    if (!enabled) {
        tracking_ = false;
        held_ = false;
        highlighted_ = false;
    }
    refreshPicture();
}

void Button::setHeld(bool held) {
    held_ = held;
    // With highlight-on-press off, a highlight set by the caller survives presses; the zoom
    // follows held_ either way.
    if (highlightOnPress_) highlighted_ = held;
    refreshPicture();
}

void Button::refreshPicture() {
    if (!enabled_) {
        showState(disabledFile_, Color3B::white(), 1);
        return;
    }
    // The tint stands in for a missing pressed picture only, so a real one is shown in its own
    // colours.
    const bool darken = highlighted_ && pressedFile_.empty();
    showState(highlighted_ ? pressedFile_ : std::string{}, darken ? kDarkened : Color3B::white(),
              held_ ? 1 + zoomScale_ : 1);
}

bool Button::touchBegan(Touch* touch) {
    if (!enabled_ || !touchHits(*this, touch->getLocation())) return false;
    const RefPtr<Button> keep(this);  // the callback may remove the button
    tracking_ = true;
    // Looked up once and kept, so the view that heard the start also hears the moves and the end,
    // even if the button is moved to another parent.
    interceptor_ = nearestTouchInterceptor(*this);
    if (TouchInterceptor* interceptor = asInterceptor(interceptor_))
        interceptor->descendantTouchBegan(*touch);
    setHeld(true);
    emit(TouchEventType::Began);
    return true;
}

void Button::touchMoved(Touch* touch) {
    const RefPtr<Button> keep(this);
    TouchInterceptor* interceptor = asInterceptor(interceptor_);
    // Asked before the tracking_ check: after a takeover the button is silent, but the view needs
    // the further moves to go on scrolling.
    const bool takenOver = interceptor && interceptor->descendantTouchMoved(*touch);
    if (!tracking_) return;
    if (takenOver) {
        tracking_ = false;
        setHeld(false);
        emit(TouchEventType::Canceled);
        return;
    }
    // The look follows the finger off the button and back on, and Moved is sent in both cases.
    setHeld(touchHits(*this, touch->getLocation()));
    emit(TouchEventType::Moved);
}

void Button::touchEnded(Touch* touch, bool cancelled) {
    const RefPtr<Button> keep(this);
    // The view has to end its drag even when the button lost the touch earlier.
    if (TouchInterceptor* interceptor = asInterceptor(interceptor_))
        interceptor->descendantTouchEnded(*touch, cancelled);
    interceptor_.reset();
    if (!tracking_) return;
    // Cleared before the callback runs, so the callback finds the gesture finished.
    tracking_ = false;
    const bool onButton = !cancelled && touchHits(*this, touch->getLocation());
    setHeld(false);
    emit(onButton ? TouchEventType::Ended : TouchEventType::Canceled);
}

void Button::emit(TouchEventType type) {
    const TouchCallback callback = callback_;  // it may replace itself
    if (callback) callback(this, type);
}

}  // namespace eng
