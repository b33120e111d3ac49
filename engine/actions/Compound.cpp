/*
 * Builds actions out of other actions: in a row, side by side, repeated, or with their progress
 * reshaped. Time flows through step(): a composite hands dt to its children, and a finished action
 * returns the part it did not use, which Sequence and the repeats feed to whatever runs next.
 * While still running, a composite returns 0. start() has to come before step(), since it sets the
 * target and rewinds the progress. The composites that step their children test done_ after each
 * child's step, because a callback in there may have stopped the whole composite.
 */
#include "engine/actions/Compound.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "engine/actions/Action.h"

namespace eng {
namespace {
// Null entries are dropped here, so the loops below can call through each pointer without a test.
std::vector<RefPtr<Action>> retainAll(const std::vector<Action*>& actions) {
    std::vector<RefPtr<Action>> kept;
    for (Action* action : actions)
        if (action) kept.emplace_back(action);
    return kept;
}
}  // namespace

// --- Sequence ---------------------------------------------------------------------

Sequence* Sequence::create(std::initializer_list<Action*> actions) {
    return create(std::vector<Action*>(actions));
}
Sequence* Sequence::create(const std::vector<Action*>& actions) {
    return makeAutoreleased<Sequence>(actions);
}
bool Sequence::init(const std::vector<Action*>& actions) {
    actions_ = retainAll(actions);
    return true;
}
// Only rewinds; the children are started in step() when their turn comes. A MoveTo in second place
// thus reads the position the first child left behind, not the one at the start of the sequence.
void Sequence::start(Node* target) {
    Action::start(target);
    current_ = 0;
    currentStarted_ = false;
}
double Sequence::step(double dt) {
    double left = dt;
    while (current_ < actions_.size()) {
        // The local RefPtr holds a reference of its own, so the child outlives its step even if a
        // call from inside it drops the one in the list.
        const RefPtr<Action> action = actions_[current_];
        if (!currentStarted_) {
            action->start(target_);
            currentStarted_ = true;
        }
        // If the first child returns 0.3 of a dt of 0.5, the loop comes round and gives the second
        // child 0.3, so no time is lost between them.
        left = action->step(left);
        if (done_) return 0;  // stopped from inside the step (a call back)
        if (!action->isDone()) return 0;
        ++current_;
        currentStarted_ = false;
    }
    // Reached when no child is left. An empty sequence gets here on its first step and returns the
    // whole dt.
    done_ = true;
    return left;
}
void Sequence::stop() {
    Action::stop();
    // Earlier children have already ended and later ones were never started, so only the current
    // one may need stopping.
    if (current_ < actions_.size() && currentStarted_) actions_[current_]->stop();
}
double Sequence::duration() const {
    double total = 0;
    for (const RefPtr<Action>& action : actions_) total += action->duration();
    return total;
}

// --- Spawn --------------------------------------------------------------------------

Spawn* Spawn::create(std::initializer_list<Action*> actions) {
    return makeAutoreleased<Spawn>(std::vector<Action*>(actions));
}
bool Spawn::init(const std::vector<Action*>& actions) {
    actions_ = retainAll(actions);
    return true;
}
void Spawn::start(Node* target) {
    Action::start(target);
    for (const RefPtr<Action>& action : actions_) action->start(target);
}
double Spawn::step(double dt) {
    double left = dt;
    bool allDone = true;
    for (const RefPtr<Action>& action : actions_) {
        if (action->isDone()) continue;
        // Each child gets the full dt, since they run at the same time.
        const double rest = action->step(dt);
        if (done_) return 0;
        // The time left over counts from the child that ended last: with rests of 0.3 and 0.1 in
        // the same frame, the spawn returns 0.1.
        if (action->isDone())
            left = std::min(left, rest);
        else
            allDone = false;
    }
    if (!allDone) return 0;
    done_ = true;
    return left;
}
void Spawn::stop() {
    Action::stop();
    for (const RefPtr<Action>& action : actions_) action->stop();
}
double Spawn::duration() const {
    double longest = 0;
    for (const RefPtr<Action>& action : actions_) longest = std::max(longest, action->duration());
    return longest;
}

// --- Repeat ---------------------------------------------------------------------------

Repeat* Repeat::create(Action* action, unsigned times) {
    return makeAutoreleased<Repeat>(action, times);
}
bool Repeat::init(Action* action, unsigned times) {
    // Zero is refused because step() counts up before comparing: finished_ would go 1, 2, 3 and
    // not meet 0 until it wrapped.
    if (!action || times == 0) return false;
    inner_ = action;
    times_ = times;
    return true;
}
void Repeat::start(Node* target) {
    Action::start(target);
    finished_ = 0;
    inner_->start(target);
}
double Repeat::step(double dt) {
    double left = dt;
    for (;;) {
        left = inner_->step(left);
        if (done_) return 0;
        if (!inner_->isDone()) return 0;
        // With times_ at 3, the first two ends restart the inner action within the same call on
        // the time left; the third ends the repeat and returns the rest.
        if (++finished_ == times_) {
            done_ = true;
            return left;
        }
        inner_->start(target_);
    }
}
void Repeat::stop() {
    Action::stop();
    inner_->stop();
}
double Repeat::duration() const {
    return inner_->duration() * times_;
}

// --- RepeatForever ------------------------------------------------------------------------

RepeatForever* RepeatForever::create(Action* action) {
    return makeAutoreleased<RepeatForever>(action);
}
bool RepeatForever::init(Action* action) {
    if (!action) return false;
    inner_ = action;
    return true;
}
void RepeatForever::start(Node* target) {
    Action::start(target);
    inner_->start(target);
}
// Sets no done_ of its own, so only stop() ends it. Time left by one round goes into the next,
// which keeps the rounds from drifting against the clock.
double RepeatForever::step(double dt) {
    double left = dt;
    for (;;) {
        left = inner_->step(left);
        if (done_ || !inner_->isDone()) return 0;
        inner_->start(target_);
        // An action that takes no time runs once a frame rather than for ever.
        // Any other one steps on, also by no time: a new round of a frame
        // animation shows its first picture on the frame the round begins.
        if (inner_->duration() <= kTimeEpsilon) return 0;
    }
}
void RepeatForever::stop() {
    Action::stop();
    inner_->stop();
}
double RepeatForever::duration() const {
    return std::numeric_limits<double>::infinity();
}

// --- Ease ---------------------------------------------------------------------------------

EaseAction* EaseAction::create(IntervalAction* action, Curve curve) {
    return makeAutoreleased<EaseAction>(action, std::move(curve));
}
bool EaseAction::init(IntervalAction* action, Curve curve) {
    // Calling an empty std::function throws, so a missing curve is refused before step() can reach
    // it.
    if (!action || !curve) return false;
    inner_ = action;
    curve_ = std::move(curve);
    return true;
}
void EaseAction::start(Node* target) {
    Action::start(target);
    // The inner action is started so that it records its starting values, but it is never stepped:
    // elapsed_ here is the clock, and only update() is called on it.
    inner_->start(target);
    elapsed_ = 0;
}
double EaseAction::step(double dt) {
    elapsed_ += dt;
    const double total = inner_->duration();
    // The end bypasses the curve and passes exactly 1, whatever the curve yields there. A zero
    // duration also ends here, before the division below.
    if (elapsed_ + kTimeEpsilon >= total) {
        inner_->update(1.0f);
        done_ = true;
        // The tolerance can end the action slightly before total, which would make the difference
        // negative.
        return std::max(0.0, elapsed_ - total);
    }
    inner_->update(curve_(static_cast<float>(elapsed_ / total)));
    return 0;
}
void EaseAction::stop() {
    Action::stop();
    inner_->stop();
}
double EaseAction::duration() const {
    return inner_->duration();
}

namespace ease {
// A rate above 1 starts slowly: at rate 2, t = 0.5 gives 0.25.
EaseAction* in(IntervalAction* action, float rate) {
    return EaseAction::create(action, [rate](float t) { return std::pow(t, rate); });
}
EaseAction* out(IntervalAction* action, float rate) {
    return EaseAction::create(action, [rate](float t) { return std::pow(t, 1.0f / rate); });
}
// Two mirrored halves that meet at 0.5: at rate 2, t = 0.25 gives 0.125 and t = 0.75 gives 0.875.
EaseAction* inOut(IntervalAction* action, float rate) {
    return EaseAction::create(action, [rate](float t) {
        const float u = t * 2;
        return u < 1 ? 0.5f * std::pow(u, rate) : 1.0f - 0.5f * std::pow(2 - u, rate);
    });
}
// Follows the first quarter of a sine wave, so t = 0.5 already gives about 0.71.
EaseAction* sineOut(IntervalAction* action) {
    return EaseAction::create(action,
                              [](float t) { return std::sin(t * std::numbers::pi_v<float> / 2); });
}
EaseAction* cubicOut(IntervalAction* action) {
    return EaseAction::create(action, [](float t) {
        const float u = 1 - t;
        return 1 - u * u * u;
    });
}
}  // namespace ease

}  // namespace eng
