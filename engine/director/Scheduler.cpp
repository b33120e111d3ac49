/*
 * Fires timed callbacks on nodes. The timers sit in each node's own timers_, while targets_ lists
 * and retains the nodes that have some. Removal just marks a timer; update() walks both lists by
 * index, fires what is due, and compact() then erases marked timers and releases nodes left
 * without one.
 */
#include "engine/director/Scheduler.h"

#include <algorithm>

#include "engine/actions/Action.h"
#include "engine/nodes/Node.h"

namespace eng {

Scheduler::~Scheduler() {
    clear();
}

void Scheduler::schedule(Node* target, std::function<void(float)> callback, const std::string& key,
                         float interval, unsigned repeat, float delay) {
    if (!target || !callback || repeat == 0) return;
    // A timer with the same key is marked, not overwritten, so for a while both may sit in the
    // vector.
    unschedule(target, key);
    Timer timer;
    timer.key = key;
    timer.callback = std::move(callback);
    timer.interval = std::max(0.0f, interval);
    timer.delay = std::max(0.0f, delay);
    timer.callsLeft = repeat;
    timer.addedPass = pass_;
    target->timers_.push_back(std::move(timer));
    if (!target->inTimerList_) {
        target->inTimerList_ = true;
        // One retain per entry in targets_, guarded by inTimerList_ and paid back in compact() or
        // clear().
        target->retain();
        targets_.push_back(target);
    }
}

void Scheduler::unschedule(Node* target, const std::string& key) {
    // Erasing here would shift the vector under update() when a callback unschedules.
    for (Timer& timer : target->timers_)
        if (timer.key == key) timer.removed = true;
}

void Scheduler::unscheduleAll(Node* target) {
    for (Timer& timer : target->timers_) timer.removed = true;
}

void Scheduler::beginFrame() {
    ++pass_;
    frameBegun_ = true;
}

void Scheduler::update(double dt) {
    if (!frameBegun_) ++pass_;
    frameBegun_ = false;
    // Sizes are read anew each round, since callbacks may add nodes and timers; addedPass makes
    // this pass skip the new ones.
    for (std::size_t i = 0; i < targets_.size(); ++i) {
        Node* target = targets_[i];
        for (std::size_t k = 0; k < target->timers_.size(); ++k) {
            // Tested before each timer, as a callback may stop the node. A node that is not
            // running gathers no time.
            if (!target->running_) break;
            Timer& t = target->timers_[k];
            if (t.removed || t.addedPass == pass_) continue;
            t.elapsed += dt;
            // A long frame catches up: with interval 0.1 and 0.25 elapsed, the callback fires
            // twice and 0.05 carries over. A delay replaces the interval for the first call only.
            for (;;) {
                Timer& timer = target->timers_[k];  // the vector may grow in a callback
                const double due =
                    (!timer.firedOnce && timer.delay > 0) ? timer.delay : timer.interval;
                if (timer.removed || timer.elapsed + Action::kTimeEpsilon < due) break;
                timer.elapsed = std::max(0.0, timer.elapsed - due);
                timer.firedOnce = true;
                // Counted before the call, so a timer on its last call is already marked when its
                // callback runs.
                if (timer.callsLeft != Node::kRepeatForever && --timer.callsLeft == 0)
                    timer.removed = true;
                // Every-frame callbacks fire once a frame, also on the frame
                // their delay ends.
                const bool everyFrame = timer.interval <= 0;
                // A copy: the callback may replace its own timer.
                const std::function<void(float)> callback = timer.callback;
                callback(static_cast<float>(due > 0 ? due : dt));
                if (everyFrame) break;
            }
        }
    }
    compact();
}

void Scheduler::compact() {
    for (Node* node : targets_) {
        auto& timers = node->timers_;
        timers.erase(
            std::remove_if(timers.begin(), timers.end(), [](const Timer& t) { return t.removed; }),
            timers.end());
    }
    auto keepEnd = std::stable_partition(targets_.begin(), targets_.end(),
                                         [](Node* n) { return !n->timers_.empty(); });
    // release() may destroy a node and run other code, so the idle nodes leave targets_ first.
    std::vector<Node*> idle(keepEnd, targets_.end());
    targets_.erase(keepEnd, targets_.end());
    for (Node* node : idle) {
        node->inTimerList_ = false;
        node->release();
    }
}

void Scheduler::clear() {
    // Swapped out first, so that whatever the releases set off finds an empty list.
    std::vector<Node*> all;
    all.swap(targets_);
    for (Node* node : all) {
        node->timers_.clear();
        node->inTimerList_ = false;
    }
    for (Node* node : all) node->release();
}

}  // namespace eng
