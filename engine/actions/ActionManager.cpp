/*
 * Keeps a list of the nodes that have actions and steps those actions once a frame. addAction
 * stores the action on the node and lists the node, retained once; update walks both lists by
 * index, and compact then drops finished actions and releases nodes left with none. The
 * inActionList_ flag must match membership of targets_, since it keeps a node from being listed
 * and retained twice.
 */
#include "engine/actions/ActionManager.h"

#include <algorithm>

#include "engine/actions/Action.h"
#include "engine/nodes/Node.h"

namespace eng {

ActionManager::~ActionManager() {
    clear();
}

void ActionManager::addAction(Action* action, Node* target) {
    if (!action || !target) return;
    // The stamp makes update skip an action added during the same pass, so it first steps in the
    // next frame.
    action->addedPass_ = pass_;
    action->started_ = false;
    action->done_ = false;
    auto& actions = target->actions_;
    // A stopped action still listed (stopped during this update) is run again
    // from its one entry, not stepped twice.
    if (std::none_of(actions.begin(), actions.end(),
                     [&](const RefPtr<Action>& a) { return a.get() == action; }))
        actions.emplace_back(action);
    if (!target->inActionList_) {
        target->inActionList_ = true;
        target->retain();
        targets_.push_back(target);
    }
}

void ActionManager::removeAction(Action* action, Node* target) {
    auto& actions = target->actions_;
    auto it = std::find_if(actions.begin(), actions.end(),
                           [&](const RefPtr<Action>& a) { return a.get() == action; });
    if (it == actions.end()) return;
    // Keeps the action alive for stop() after the erase has dropped the list's reference.
    const RefPtr<Action> keep = *it;
    // While updating, the list is being walked by index: leave the entry to
    // the sweep so that the actions after it keep their turn this frame.
    if (!updating_) actions.erase(it);
    keep->stop();
}

void ActionManager::removeAllActions(Node* target) {
    std::vector<RefPtr<Action>> stopped;
    stopped.swap(target->actions_);
    for (const RefPtr<Action>& action : stopped) action->stop();
}

void ActionManager::beginFrame() {
    ++pass_;
    frameBegun_ = true;
}

void ActionManager::update(double dt) {
    // If beginFrame has already opened the pass, counting again would let actions added since then
    // step at once.
    if (!frameBegun_) ++pass_;
    frameBegun_ = false;
    updating_ = true;
    // Indexing (not iterators): callbacks may add targets and actions.
    for (std::size_t i = 0; i < targets_.size(); ++i) {
        Node* target = targets_[i];
        if (!target->running_) continue;
        for (std::size_t k = 0; k < target->actions_.size(); ++k) {
            // A counted copy, since a callback may change the vector while the action is still
            // stepping.
            const RefPtr<Action> action = target->actions_[k];
            if (action->done_ || action->addedPass_ == pass_) continue;
            if (!action->started_) {
                action->started_ = true;
                action->start(target);
            }
            action->step(dt);
            // A step may stop its own node; the node's remaining actions then wait.
            if (!target->running_) break;
        }
    }
    updating_ = false;
    compact();
}

void ActionManager::compact() {
    for (Node* node : targets_) {
        auto& actions = node->actions_;
        actions.erase(std::remove_if(actions.begin(), actions.end(),
                                     [](const RefPtr<Action>& a) { return a->isDone(); }),
                      actions.end());
    }
    auto keepEnd = std::stable_partition(targets_.begin(), targets_.end(),
                                         [](Node* n) { return !n->actions_.empty(); });
    // Idle nodes leave the list before any release, because a release may destroy the node.
    const std::vector<Node*> idle(keepEnd, targets_.end());
    targets_.erase(keepEnd, targets_.end());
    for (Node* node : idle) {
        node->inActionList_ = false;
        node->release();
    }
}

void ActionManager::clear() {
    std::vector<Node*> all;
    all.swap(targets_);
    for (Node* node : all) {
        removeAllActions(node);
        node->inActionList_ = false;
    }
    for (Node* node : all) node->release();
}

}  // namespace eng
