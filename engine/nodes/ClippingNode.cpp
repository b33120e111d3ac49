/*
 * Draws a stencil between beginClip and endStencil, then the node's own content and children
 * before endClip, so the renderer can tell mask from content. A stencil without a parent gets
 * onEnter and onExit from here, as no tree would pass them on.
 */
#include "engine/nodes/ClippingNode.h"

#include "engine/render/Renderer.h"

namespace eng {

ClippingNode* ClippingNode::create() {
    return makeAutoreleased<ClippingNode>();
}
ClippingNode* ClippingNode::create(Node* stencil) {
    return makeAutoreleased<ClippingNode>(stencil);
}

bool ClippingNode::init(Node* stencil) {
    setStencil(stencil);
    return true;
}

void ClippingNode::setStencil(Node* stencil) {
    if (stencil == stencil_.get()) return;
    // The old stencil must exit before the assignment, which may drop the last reference to it.
    if (isRunning() && ownsStencilLifeCycle()) stencil_->onExit();
    stencil_ = stencil;
    if (isRunning() && ownsStencilLifeCycle() && !stencil_->isRunning()) stencil_->onEnter();
}

void ClippingNode::onEnter() {
    Node::onEnter();
    if (ownsStencilLifeCycle() && !stencil_->isRunning()) stencil_->onEnter();
}

void ClippingNode::onExit() {
    if (ownsStencilLifeCycle() && stencil_->isRunning()) stencil_->onExit();
    Node::onExit();
}

void ClippingNode::visitChildren(Renderer& renderer, const AffineTransform& nodeToWorld) {
    if (!stencil_ || !stencil_->isVisible()) return;
    renderer.beginClip(alphaThreshold_);
    stencil_->visit(renderer, nodeToWorld);
    renderer.endStencil();
    Node::visitChildren(renderer, nodeToWorld);
    renderer.endClip();
}

}  // namespace eng
