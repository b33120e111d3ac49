#include "engine/actions/ActionManager.h"

#include <algorithm>

#include "engine/actions/Action.h"
#include "engine/nodes/Node.h"

namespace eng {

ActionManager::~ActionManager() { clear(); }

void ActionManager::addAction(Action* action, Node* target) {
    if (!action || !target) return;
    action->addedPass_ = pass_;
    action->started_ = false;
    action->done_ = false;
    target->actions_.emplace_back(action);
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
    const RefPtr<Action> keep = *it;
    actions.erase(it);
    keep->stop();
}

void ActionManager::removeAllActions(Node* target) {
    std::vector<RefPtr<Action>> stopped;
    stopped.swap(target->actions_);
    for (const RefPtr<Action>& action : stopped) action->stop();
}

void ActionManager::update(double dt) {
    ++pass_;
    updating_ = true;
    // Indexing (not iterators): callbacks may add targets and actions.
    for (std::size_t i = 0; i < targets_.size(); ++i) {
        Node* target = targets_[i];
        if (!target->running_) continue;
        for (std::size_t k = 0; k < target->actions_.size(); ++k) {
            const RefPtr<Action> action = target->actions_[k];
            if (action->done_ || action->addedPass_ == pass_) continue;
            if (!action->started_) {
                action->started_ = true;
                action->start(target);
            }
            action->step(dt);
            if (!target->running_) break;
        }
        auto& actions = target->actions_;
        actions.erase(std::remove_if(actions.begin(), actions.end(),
                                     [](const RefPtr<Action>& a) { return a->isDone(); }),
                      actions.end());
    }
    updating_ = false;
    compact();
}

void ActionManager::compact() {
    std::vector<Node*> idle;
    auto keepEnd = std::stable_partition(targets_.begin(), targets_.end(),
                                         [](Node* n) { return !n->actions_.empty(); });
    idle.assign(keepEnd, targets_.end());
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
