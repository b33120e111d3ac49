#pragma once

#include <functional>
#include <string>

#include "engine/widgets/PictureNode.h"

namespace eng {

class Ref;
class Touch;
class TouchListener;

// A picture button with its own touch listener (swallowing by default). The
// hit area is the normal picture's rectangle under the button's world
// transform; a touch on a part hidden by an enclosing scroll view misses.
class Button : public PictureNode {
public:
    // Began: a touch started on the button. Moved: the finger moved. Ended:
    // released on the button. Canceled: released off the button, or the
    // gesture went to an enclosing scroll view; a Canceled touch never ends.
    enum class TouchEventType { Began, Moved, Ended, Canceled };
    using TouchCallback = std::function<void(Ref* sender, TouchEventType type)>;

    // Empty pressed or disabled pictures fall back to the normal one (pressed:
    // darkened).
    static Button* create(const std::string& normal, const std::string& pressed = {},
                          const std::string& disabled = {});
    using PictureNode::init;
    bool init(const std::string& normal, const std::string& pressed, const std::string& disabled);

    void addTouchEventListener(TouchCallback callback) { callback_ = std::move(callback); }

    // Shows the held look now; pressing and releasing set it too, while
    // highlight-on-press is on (the default).
    void setHighlighted(bool highlighted);
    bool isHighlighted() const { return highlighted_; }
    void setHighlightOnPress(bool on) { highlightOnPress_ = on; }
    // Extra size of the picture while held: 0.1 grows it by 10 %; 0 for none.
    void setZoomScale(float zoom);
    float getZoomScale() const { return zoomScale_; }
    // Nine-slice stretching is not drawn; the flag is kept for callers.
    void setScale9Enabled(bool enabled) { scale9Enabled_ = enabled; }
    bool isScale9Enabled() const { return scale9Enabled_; }
    // A disabled button hears no touches; disabling it while held drops the
    // touch without further events.
    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    void setSwallowTouches(bool swallow);

    void onEnter() override;
    // Also forgets the touch in progress: the scroll view it holds encloses
    // the button, and the touch's end may never come.
    void cleanup() override;

private:
    bool touchBegan(Touch* touch);
    void touchMoved(Touch* touch);
    void touchEnded(Touch* touch, bool cancelled);
    void setHeld(bool held);
    void refreshPicture();
    void emit(TouchEventType type);

    std::string pressedFile_, disabledFile_;
    TouchCallback callback_;
    RefPtr<TouchListener> listener_;
    RefPtr<Node> interceptor_;  // scroll view told about the current touch
    bool tracking_ = false;     // the current touch is ours and not cancelled
    bool held_ = false;
    bool highlighted_ = false;
    bool highlightOnPress_ = true;
    float zoomScale_ = 0;
    bool scale9Enabled_ = false;
    bool enabled_ = true;
};

}  // namespace eng
