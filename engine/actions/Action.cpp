/*
 * Turns frame time into progress: a step moves an action on and returns the time it did not use.
 */
#include "engine/actions/Action.h"

#include <algorithm>

namespace eng {

void Action::start(Node* target) {
    target_ = target;
    done_ = false;
}

void Action::stop() {
    done_ = true;
}

bool IntervalAction::initDuration(double seconds) {
    duration_ = std::max(0.0, seconds);
    return true;
}

void IntervalAction::start(Node* target) {
    Action::start(target);
    elapsed_ = 0;
}

double IntervalAction::step(double dt) {
    elapsed_ += dt;
    // A zero duration ends here on the first step, so the division below never meets it.
    if (elapsed_ + kTimeEpsilon >= duration_) {
        update(1.0f);
        done_ = true;
        return std::max(0.0, elapsed_ - duration_);
    }
    update(static_cast<float>(elapsed_ / duration_));
    return 0;
}

double InstantAction::step(double dt) {
    done_ = true;
    execute();
    return dt;
}

}  // namespace eng
