#pragma once

#include <cstdint>
#include <vector>

namespace eng {

class Action;
class Node;

// Steps the actions of every node once per frame. Nodes with actions are
// retained here, so a node being animated stays alive until its actions end
// or are stopped. Actions of nodes that are not running do not advance.
class ActionManager {
public:
    ActionManager() = default;
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;
    ~ActionManager();

    void addAction(Action* action, Node* target);
    void removeAction(Action* action, Node* target);
    void removeAllActions(Node* target);
    // Marks the start of a frame: actions run from now on (scheduled callbacks,
    // scenes entering) wait for the next frame. update() alone opens a frame
    // when this was not called.
    void beginFrame();
    void update(double dt);
    // Drops every action and node reference (shutdown, tests).
    void clear();
    std::size_t targetCount() const { return targets_.size(); }

private:
    void compact();

    std::vector<Node*> targets_;
    uint64_t pass_ = 0;
    bool frameBegun_ = false;
    bool updating_ = false;
};

}  // namespace eng
