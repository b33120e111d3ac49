#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/base/AffineTransform.h"
#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "engine/nodes/Timer.h"

namespace eng {

class Action;
class EventListener;
class Renderer;
class Scene;

// A node of the scene graph. Parents own their children; everyone else keeps
// plain pointers. Rotation is in degrees, clockwise positive; opacity and
// colour belong to the node alone and do not cascade to its children.
class Node : public Ref {
public:
    static Node* create();
    virtual bool init() { return true; }

    // --- tree --------------------------------------------------------------
    void addChild(Node* child);
    void addChild(Node* child, int localZOrder);
    void addChild(Node* child, int localZOrder, int tag);
    // Detaches, stops the node's actions, schedules and listeners (and those of
    // its subtree) and drops the parent's reference.
    void removeFromParent();
    void removeChild(Node* child);
    void removeAllChildren();
    Node* getParent() const { return parent_; }
    // Children in drawing order: local z-order, then order of addition.
    const std::vector<Node*>& getChildren() const {
        sortChildren();
        return children_;
    }
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    Scene* getScene() const;

    void setLocalZOrder(int z);
    int getLocalZOrder() const { return localZOrder_; }

    // --- geometry -----------------------------------------------------------
    void setPosition(Vec2 position);
    void setPosition(float x, float y) { setPosition({x, y}); }
    Vec2 getPosition() const { return position_; }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    void setPositionX(float x) { setPosition({x, position_.y}); }
    void setPositionY(float y) { setPosition({position_.x, y}); }
    void setAnchorPoint(Vec2 anchor);
    Vec2 getAnchorPoint() const { return anchor_; }
    virtual void setContentSize(Size size);
    Size getContentSize() const { return contentSize_; }
    void setScale(float scale) { setScale(scale, scale); }
    void setScale(float scaleX, float scaleY);
    void setScaleX(float scaleX) { setScale(scaleX, scaleY_); }
    void setScaleY(float scaleY) { setScale(scaleX_, scaleY); }
    // The X scale; both axes agree for uniformly scaled nodes.
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    void setRotation(float degrees);
    float getRotation() const { return rotation_; }

    // --- appearance --------------------------------------------------------
    void setVisible(bool visible) { visible_ = visible; }
    bool isVisible() const { return visible_; }
    virtual void setOpacity(uint8_t opacity) { opacity_ = opacity; }
    uint8_t getOpacity() const { return opacity_; }
    virtual void setColor(Color3B color) { color_ = color; }
    Color3B getColor() const { return color_; }
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& getName() const { return name_; }
    // Hook for frame animations; pictures (sprites) override it.
    virtual void showPicture(const std::string& /*name*/) {}

    // --- transforms --------------------------------------------------------
    const AffineTransform& nodeToParentTransform() const;
    AffineTransform nodeToWorldTransform() const;
    AffineTransform worldToNodeTransform() const { return nodeToWorldTransform().inverse(); }
    Vec2 convertToNodeSpace(Vec2 worldPoint) const;
    Vec2 convertToWorldSpace(Vec2 nodePoint) const;
    // The content rectangle under this node's own transform, in the parent's
    // coordinates.
    Rect getBoundingBox() const;

    // --- actions -----------------------------------------------------------
    // Starts on the next frame; returns the action (or nullptr for nullptr).
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    std::size_t getNumberOfRunningActions() const;

    // --- scheduled callbacks ----------------------------------------------
    static constexpr unsigned kRepeatForever = std::numeric_limits<unsigned>::max();
    // Calls `callback` every `interval` seconds (0: every frame), `repeat`
    // times in all; the first call comes after `delay`, or after one interval
    // when `delay` is 0. A callback with the same key replaces the old one.
    void schedule(std::function<void(float)> callback, const std::string& key, float interval = 0,
                  unsigned repeat = kRepeatForever, float delay = 0);
    void unschedule(const std::string& key);
    void unscheduleAll();
    bool isScheduled(const std::string& key) const;

    // --- life cycle ----------------------------------------------------------
    // A node runs while it is part of the running scene; actions, schedules and
    // listeners of a node that does not run are paused.
    virtual void onEnter();
    virtual void onExit();
    bool isRunning() const { return running_; }
    // Stops everything the subtree has going; called when a node leaves for good.
    // Overrides also drop what the node holds of other nodes, so no cycle
    // outlives the scene.
    virtual void cleanup();

    // --- drawing -------------------------------------------------------------
    void visit(Renderer& renderer, const AffineTransform& parentToWorld);
    // Walks the whole subtree, hidden nodes included, in drawing order.
    void forEachInDrawOrder(const std::function<void(Node*)>& fn);

    Node();

protected:
    ~Node() override;
    virtual void draw(Renderer& /*renderer*/, const AffineTransform& /*nodeToWorld*/) {}
    // For nodes (scroll views, clipping) that draw their children specially.
    virtual void visitChildren(Renderer& renderer, const AffineTransform& nodeToWorld);
    void sortChildren() const;

private:
    friend class ActionManager;
    friend class Scheduler;
    friend class EventDispatcher;

    void detachChild(Node* child, bool doCleanup);
    bool isAncestorOf(const Node* node) const;
    void markTransformDirty() { transformDirty_ = true; }

    // Counts changes of any tree's shape or order, so that the event
    // dispatcher knows when its cached listener order is out of date.
    inline static uint64_t graphRevision_ = 0;

    Node* parent_ = nullptr;
    mutable std::vector<Node*> children_;
    mutable bool childrenOrderDirty_ = false;
    int localZOrder_ = 0;
    uint64_t arrivalOrder_ = 0;
    uint64_t nextArrival_ = 0;

    Vec2 position_;
    Vec2 anchor_;
    Size contentSize_;
    float scaleX_ = 1, scaleY_ = 1;
    float rotation_ = 0;
    mutable AffineTransform transform_;
    mutable bool transformDirty_ = true;

    bool visible_ = true;
    uint8_t opacity_ = 255;
    Color3B color_;
    int tag_ = -1;
    std::string name_;
    bool running_ = false;

    // Owned by the action manager and scheduler; stored here for fast access.
    std::vector<RefPtr<Action>> actions_;
    bool inActionList_ = false;
    std::vector<Timer> timers_;
    bool inTimerList_ = false;
    std::vector<RefPtr<EventListener>> listeners_;  // in order of registration
};

}  // namespace eng
