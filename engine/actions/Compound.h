#pragma once

#include <functional>
#include <initializer_list>
#include <vector>

#include "engine/actions/Action.h"

namespace eng {

// Runs actions one after another; each starts when the previous one ends,
// with the time the previous one left over.
class Sequence : public Action {
public:
    static Sequence* create(std::initializer_list<Action*> actions);
    static Sequence* create(const std::vector<Action*>& actions);
    bool init(const std::vector<Action*>& actions);
    void start(Node* target) override;
    double step(double dt) override;
    void stop() override;
    double duration() const override;

private:
    std::vector<RefPtr<Action>> actions_;
    std::size_t current_ = 0;
    bool currentStarted_ = false;
};

// Runs actions side by side; ends with the longest.
class Spawn : public Action {
public:
    static Spawn* create(std::initializer_list<Action*> actions);
    bool init(const std::vector<Action*>& actions);
    void start(Node* target) override;
    double step(double dt) override;
    void stop() override;
    double duration() const override;

private:
    std::vector<RefPtr<Action>> actions_;
};

// Runs an action `times` times in a row.
class Repeat : public Action {
public:
    static Repeat* create(Action* action, unsigned times);
    bool init(Action* action, unsigned times);
    void start(Node* target) override;
    double step(double dt) override;
    void stop() override;
    double duration() const override;

private:
    RefPtr<Action> inner_;
    unsigned times_ = 1;
    unsigned finished_ = 0;
};

// Runs an action again and again until stopped. An inner action that takes
// no time runs once per frame.
class RepeatForever : public Action {
public:
    static RepeatForever* create(Action* action);
    bool init(Action* action);
    void start(Node* target) override;
    double step(double dt) override;
    void stop() override;
    double duration() const override;

private:
    RefPtr<Action> inner_;
};

// Reshapes the progress curve of an interval action.
class IntervalAction;
class EaseAction : public Action {
public:
    using Curve = std::function<float(float)>;
    static EaseAction* create(IntervalAction* action, Curve curve);
    bool init(IntervalAction* action, Curve curve);
    void start(Node* target) override;
    double step(double dt) override;
    void stop() override;
    double duration() const override;

private:
    RefPtr<IntervalAction> inner_;
    Curve curve_;
    double elapsed_ = 0;
};

namespace ease {
EaseAction* in(IntervalAction* action, float rate);
// Decelerates: fast at first, slow at the end (t^(1/rate)).
EaseAction* out(IntervalAction* action, float rate);
EaseAction* inOut(IntervalAction* action, float rate);
EaseAction* sineOut(IntervalAction* action);
// The glide of a scrolled list: 1 - (1 - t)^3.
EaseAction* cubicOut(IntervalAction* action);
}  // namespace ease

}  // namespace eng
