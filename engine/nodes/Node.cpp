/*
 * Keeps a tree of nodes and derives placement, drawing order and running state from it. Children
 * join through addChild and leave a living parent through detachChild; both keep the reference
 * count, parent_ and graphRevision_ in step and pass on onEnter or onExit. Geometry setters only
 * mark the local transform stale, and the next read rebuilds it; children are likewise sorted only
 * when their order is needed. Actions, schedules and listeners are handled by the director's
 * services, while queries read the lists stored in the node.
 */
#include "engine/nodes/Node.h"

#include <algorithm>
#include <numbers>

#include "engine/actions/Action.h"
#include "engine/actions/ActionManager.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/Scheduler.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/nodes/Scene.h"
#include "engine/render/Renderer.h"

namespace eng {

Node* Node::create() {
    return makeAutoreleased<Node>();
}

Node::Node() = default;

Node::~Node() {
    // A node can be destroyed without cleanup having run, for instance when its parent is
    // destroyed, so listeners are removed here too.
    if (!listeners_.empty()) Director::instance().eventDispatcher().removeListenersForNode(this);
    if (!children_.empty()) ++graphRevision_;
    for (Node* child : children_) {
        // A child that someone else retains outlives this node, so its parent pointer must not be
        // left dangling.
        child->parent_ = nullptr;
        child->release();
    }
}

// --- tree ---------------------------------------------------------------------

void Node::addChild(Node* child) {
    // Null is passed on with placeholder values, so that the three-argument overload gives the
    // warning.
    addChild(child, child ? child->localZOrder_ : 0);
}

void Node::addChild(Node* child, int localZOrder) {
    addChild(child, localZOrder, child ? child->tag_ : -1);
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    if (!child) {
        log::warn("addChild: no node to add");
        return;
    }
    if (child->parent_) {
        log::warn("addChild: the node already has a parent");
        return;
    }
    // A cycle would make every walk up the parent_ chain endless, such as those in getScene and
    // nodeToWorldTransform. isAncestorOf starts at the node's parent, so the node itself needs its
    // own test.
    if (child == this || child->isAncestorOf(this)) {
        log::warn("addChild: a node cannot become a child of itself or of its subtree");
        return;
    }
    child->retain();
    child->parent_ = this;
    child->localZOrder_ = localZOrder;
    child->tag_ = tag;
    // The counter only grows, so among children of equal z a later arrival sorts behind, and thus
    // draws above, an earlier one.
    child->arrivalOrder_ = nextArrival_++;
    children_.push_back(child);
    childrenOrderDirty_ = true;
    ++graphRevision_;
    // Comes last so that an onEnter override finds the node fully linked, with its parent, z-order
    // and tag set.
    if (running_) child->onEnter();
}

bool Node::isAncestorOf(const Node* node) const {
    for (const Node* p = node ? node->parent_ : nullptr; p; p = p->parent_)
        if (p == this) return true;
    return false;
}

void Node::removeFromParent() {
    if (parent_) parent_->detachChild(this, true);
}

void Node::removeChild(Node* child) {
    if (child && child->parent_ == this) detachChild(child, true);
}

void Node::removeAllChildren() {
    while (!children_.empty()) detachChild(children_.back(), true);
}

void Node::detachChild(Node* child, bool doCleanup) {
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;
    // Keep the child alive until it has left completely.
    RefPtr<Node> keep(child);
    // parent_ is still set during onExit and cleanup, so overrides can still reach the parent.
    if (child->running_) child->onExit();
    if (doCleanup) child->cleanup();
    // onExit and cleanup are virtual and may change children_, which would invalidate the iterator
    // found above, so the child is looked up again.
    it = std::find(children_.begin(), children_.end(), child);
    if (it != children_.end()) children_.erase(it);
    child->parent_ = nullptr;
    ++graphRevision_;
    child->release();
}

// Searches direct children only. The list is not sorted first, so with duplicate tags the match
// depends on its present order; -1 finds a child that was never tagged.
Node* Node::getChildByTag(int tag) const {
    for (Node* child : children_)
        if (child->tag_ == tag) return child;
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* child : children_)
        if (child->name_ == name) return child;
    return nullptr;
}

Scene* Node::getScene() const {
    const Node* top = this;
    while (top->parent_) top = top->parent_;
    // Gives null when the topmost node is not a Scene, as in a subtree not yet added to one.
    return dynamic_cast<Scene*>(const_cast<Node*>(top));
}

// A node whose z changes becomes the latest among its new equals, so a node
// raised to a sibling's z draws above it even if the sibling came later.
void Node::setLocalZOrder(int z) {
    if (z == localZOrder_) return;
    localZOrder_ = z;
    // With siblings numbered 0, 1 and 2, a changed first one becomes 3 and sorts last among those
    // sharing its new z.
    if (parent_) arrivalOrder_ = parent_->nextArrival_++;
    ++graphRevision_;
    if (parent_) parent_->childrenOrderDirty_ = true;
}

void Node::sortChildren() const {
    if (!childrenOrderDirty_) return;
    std::stable_sort(children_.begin(), children_.end(), [](const Node* a, const Node* b) {
        if (a->localZOrder_ != b->localZOrder_) return a->localZOrder_ < b->localZOrder_;
        return a->arrivalOrder_ < b->arrivalOrder_;
    });
    childrenOrderDirty_ = false;
}

// --- geometry -----------------------------------------------------------------

void Node::setPosition(Vec2 position) {
    position_ = position;
    markTransformDirty();
}

void Node::setAnchorPoint(Vec2 anchor) {
    anchor_ = anchor;
    markTransformDirty();
}

void Node::setContentSize(Size size) {
    contentSize_ = size;
    markTransformDirty();
}

void Node::setScale(float scaleX, float scaleY) {
    scaleX_ = scaleX;
    scaleY_ = scaleY;
    markTransformDirty();
}

void Node::setRotation(float degrees) {
    rotation_ = degrees;
    markTransformDirty();
}

const AffineTransform& Node::nodeToParentTransform() const {
    if (!transformDirty_) return transform_;
    // position * rotation (clockwise) * scale * (-anchor offset)
    const double radians = static_cast<double>(rotation_) * std::numbers::pi / 180.0;
    const float cosR = static_cast<float>(std::cos(radians));
    const float sinR = static_cast<float>(std::sin(radians));
    AffineTransform t;
    t.a = cosR * scaleX_;
    t.b = -sinR * scaleX_;
    t.c = sinR * scaleY_;
    t.d = cosR * scaleY_;
    const Vec2 offset{anchor_.x * contentSize_.width, anchor_.y * contentSize_.height};
    // Shifts the node so that its anchor lands on position_. For size 100 x 50, anchor (0.5, 0.5),
    // position (200, 100), scale 1 and rotation 90, the offset is (50, 25), a and d are about 0, b
    // is -1 and c is 1, so tx = 200 - 25 = 175 and ty = 100 + 50 = 150.
    t.tx = position_.x - (t.a * offset.x + t.c * offset.y);
    t.ty = position_.y - (t.b * offset.x + t.d * offset.y);
    transform_ = t;
    transformDirty_ = false;
    return transform_;
}

AffineTransform Node::nodeToWorldTransform() const {
    AffineTransform t = nodeToParentTransform();
    // Each ancestor multiplies from the left, so a point passes through the node's own transform
    // first and the root's last.
    for (const Node* p = parent_; p; p = p->parent_) t = p->nodeToParentTransform() * t;
    return t;
}

Vec2 Node::convertToNodeSpace(Vec2 worldPoint) const {
    return worldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(Vec2 nodePoint) const {
    return nodeToWorldTransform().apply(nodePoint);
}

Rect Node::getBoundingBox() const {
    return nodeToParentTransform().applyToRect({0, 0, contentSize_.width, contentSize_.height});
}

// --- actions --------------------------------------------------------------------

Action* Node::runAction(Action* action) {
    if (!action) return nullptr;
    Director::instance().actionManager().addAction(action, this);
    return action;
}

void Node::stopAllActions() {
    Director::instance().actionManager().removeAllActions(this);
}

void Node::stopAction(Action* action) {
    Director::instance().actionManager().removeAction(action, this);
}

void Node::stopActionByTag(int tag) {
    if (Action* action = getActionByTag(tag)) stopAction(action);
}

Action* Node::getActionByTag(int tag) const {
    // Finished actions can still be in the list, so they are skipped here and in the count below.
    for (const RefPtr<Action>& action : actions_)
        if (!action->isDone() && action->getTag() == tag) return action.get();
    return nullptr;
}

std::size_t Node::getNumberOfRunningActions() const {
    return static_cast<std::size_t>(std::count_if(
        actions_.begin(), actions_.end(), [](const RefPtr<Action>& a) { return !a->isDone(); }));
}

// --- schedules --------------------------------------------------------------------

void Node::schedule(std::function<void(float)> callback, const std::string& key, float interval,
                    unsigned repeat, float delay) {
    Director::instance().scheduler().schedule(this, std::move(callback), key, interval, repeat,
                                              delay);
}

void Node::unschedule(const std::string& key) {
    Director::instance().scheduler().unschedule(this, key);
}

void Node::unscheduleAll() {
    Director::instance().scheduler().unscheduleAll(this);
}

bool Node::isScheduled(const std::string& key) const {
    return std::any_of(timers_.begin(), timers_.end(),
                       [&](const Timer& t) { return !t.removed && t.key == key; });
}

// --- life cycle --------------------------------------------------------------------

void Node::onEnter() {
    running_ = true;
    // Loops over a copy because a child's onEnter may change children_. As running_ is already
    // set, a child added meanwhile is entered by addChild, and the running_ test keeps others from
    // entering twice.
    const std::vector<Node*> children = children_;
    for (Node* child : children)
        if (child->parent_ == this && !child->running_) child->onEnter();
}

void Node::onExit() {
    running_ = false;
    const std::vector<Node*> children = children_;
    for (Node* child : children)
        if (child->parent_ == this && child->running_) child->onExit();
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAll();
    if (!listeners_.empty()) Director::instance().eventDispatcher().removeListenersForNode(this);
    const std::vector<Node*> children = children_;
    // Unlike onExit, this reaches children whether or not they are running, since a stopped node
    // can still hold actions and timers.
    for (Node* child : children) child->cleanup();
}

// --- drawing -----------------------------------------------------------------------

void Node::visit(Renderer& renderer, const AffineTransform& parentToWorld) {
    // Returning here hides the whole subtree, as children are visited only from visitChildren.
    if (!visible_) return;
    const AffineTransform nodeToWorld = parentToWorld * nodeToParentTransform();
    visitChildren(renderer, nodeToWorld);
}

void Node::visitChildren(Renderer& renderer, const AffineTransform& nodeToWorld) {
    sortChildren();
    std::size_t i = 0;
    // Children with negative z go beneath the node's own drawing: with z -1, 0 and 2 the order is
    // -1, the node, 0, 2.
    for (; i < children_.size() && children_[i]->localZOrder_ < 0; ++i)
        children_[i]->visit(renderer, nodeToWorld);
    // Must follow the loop above, because each child visited there sets itself as the source.
    renderer.setSource(this);
    draw(renderer, nodeToWorld);
    for (; i < children_.size(); ++i) children_[i]->visit(renderer, nodeToWorld);
}

void Node::forEachInDrawOrder(const std::function<void(Node*)>& fn) {
    sortChildren();
    std::size_t i = 0;
    // Splits at z 0 just as visitChildren does; the two must agree for the callback order to match
    // what is drawn.
    for (; i < children_.size() && children_[i]->localZOrder_ < 0; ++i)
        children_[i]->forEachInDrawOrder(fn);
    fn(this);
    for (; i < children_.size(); ++i) children_[i]->forEachInDrawOrder(fn);
}

}  // namespace eng
