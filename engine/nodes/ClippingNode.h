#pragma once

#include "engine/nodes/Node.h"

namespace eng {

// Draws its children only where its stencil node has pixels with alpha above
// the threshold. The stencil itself is not drawn; it is placed in this node's
// coordinates (it may also be part of the tree elsewhere, drawn there as
// usual). Without a visible stencil there is no area, so nothing is drawn.
class ClippingNode : public Node {
public:
    static ClippingNode* create();
    static ClippingNode* create(Node* stencil);
    bool init() override { return true; }
    bool init(Node* stencil);

    void setStencil(Node* stencil);
    Node* getStencil() const { return stencil_.get(); }
    // Stencil pixels whose alpha (0..1) is at or below this clip.
    void setAlphaThreshold(float threshold) { alphaThreshold_ = threshold; }
    float getAlphaThreshold() const { return alphaThreshold_; }

    void onEnter() override;
    void onExit() override;

protected:
    void visitChildren(Renderer& renderer, const AffineTransform& nodeToWorld) override;

private:
    // A stencil outside the tree still runs its actions while this node runs.
    bool ownsStencilLifeCycle() const { return stencil_ && !stencil_->getParent(); }

    RefPtr<Node> stencil_;
    float alphaThreshold_ = 0;
};

}  // namespace eng
