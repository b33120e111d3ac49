/*
 * Bakes lines of round dots into a render texture, through the stencil of a mask when one is set.
 * `paintLine` fills the brush's draw node, draws the brush between `begin` and `end`, then empties
 * it, so dots from one line never reach the next. `init` has to succeed first, since painting and
 * `setMask` both use the brush it makes.
 */
#include "engine/render/PaintCanvas.h"

#include <cmath>

#include "engine/director/Director.h"
#include "engine/nodes/DrawNode.h"

namespace eng {

// The dots of one line, drawn through the canvas's mask: the mask marks the
// stencil where it is on screen (mapped into the canvas's pixels), then the
// dots fill in only what it marked.
class PaintCanvas::MaskedDots : public Node {
public:
    static MaskedDots* create(PaintCanvas* canvas) { return makeAutoreleased<MaskedDots>(canvas); }
    using Node::init;
    bool init(PaintCanvas* canvas) {
        canvas_ = canvas;
        dots_ = DrawNode::create();
        return dots_.get() != nullptr;
    }
    DrawNode& dots() { return *dots_; }
    void setAlphaThreshold(float threshold) { alphaThreshold_ = threshold; }

protected:
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override {
        Node* mask = canvas_->getMask();
        if (!mask) {
            dots_->visit(renderer, nodeToWorld);
            return;
        }
        const Node* maskParent = mask->getParent();
        // Read right to left: from the space of the mask's parent to the world, then into the
        // canvas's own space. A mask without a parent counts as placed directly in the world.
        const AffineTransform maskToCanvas =
            canvas_->worldToNodeTransform() *
            (maskParent ? maskParent->nodeToWorldTransform() : AffineTransform::identity());
        renderer.beginClip(alphaThreshold_);
        mask->visit(renderer, maskToCanvas);
        renderer.endStencil();
        dots_->visit(renderer, nodeToWorld);
        renderer.endClip();
    }

private:
    float alphaThreshold_ = 0;
    // A plain pointer, because a counted one back to the owner would keep both alive for ever.
    PaintCanvas* canvas_ = nullptr;  // owns this brush
    RefPtr<DrawNode> dots_;
};

PaintCanvas* PaintCanvas::create(int width, int height) {
    return makeAutoreleased<PaintCanvas>(width, height);
}

bool PaintCanvas::init(int width, int height) {
    if (!RenderTexture::init(width, height)) return false;
    brush_ = MaskedDots::create(this);
    if (!brush_) return false;
    wipe();
    return true;
}

void PaintCanvas::setMask(Node* mask, float alphaThreshold) {
    mask_ = mask;
    brush_->setAlphaThreshold(alphaThreshold);
}

void PaintCanvas::paintLine(Vec2 from, Vec2 to, float radius, Color4F colour) {
    const float d = from.distance(to);
    // Written as a negation so that a NaN distance is turned away too.
    if (!(d > 0)) return;
    DrawNode& dots = brush_->dots();
    // From (0, 0) to (2.5, 0), `i` runs 0, 1, 2 and the dots land at x = 0, 1 and 2.
    for (float i = 0; i < d; ++i) dots.drawDot(from + (to - from) * (i / d), radius, colour);
    // Counted before `clear` empties the node.
    dotsPainted_ += dots.dotCount();
    begin();
    draw(brush_.get());
    end();
    dots.clear();
}

void PaintCanvas::wipe() {
    clear({0, 0, 0, 0});
    dotsPainted_ = 0;
}

}  // namespace eng
