#pragma once

#include <cstdint>

#include "engine/base/Ref.h"

namespace eng {

class Node;

// Timing rules shared by every action:
//  - running an action does nothing at once; its first step comes with the
//    next frame and advances it by that frame's whole time step;
//  - an action reads its start state (position, scale, ...) when it starts:
//    for a top-level action on its first step, inside a sequence when the
//    sequence reaches it;
//  - time left over when an action ends inside a frame goes on to the next
//    action of a sequence, so "wait 1 s, call X" at 60 fps calls X on frame 60;
//  - an action counts as finished once its elapsed time is within
//    kTimeEpsilon of its duration, which absorbs float rounding of frame steps.
class Action : public Ref {
public:
    static constexpr double kTimeEpsilon = 1e-6;

    virtual void start(Node* target);
    // Advances by `dt` seconds. Returns the unused part of `dt` when the action
    // finished within this step, and 0 otherwise.
    virtual double step(double dt) = 0;
    // Stops the action where it is; it will not step again.
    virtual void stop();
    virtual double duration() const = 0;

    bool isDone() const { return done_; }
    Node* getTarget() const { return target_; }
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }

protected:
    Node* target_ = nullptr;
    bool done_ = false;

private:
    friend class ActionManager;
    int tag_ = -1;
    bool started_ = false;
    uint64_t addedPass_ = 0;
};

// An action that runs over a span of time and maps it onto progress 0..1.
class IntervalAction : public Action {
public:
    void start(Node* target) override;
    double step(double dt) override;
    double duration() const override { return duration_; }
    // Applies progress t (0 at the start, 1 at the end).
    virtual void update(float t) = 0;

protected:
    bool initDuration(double seconds);

private:
    double duration_ = 0;
    double elapsed_ = 0;
};

// An action that happens at one moment and takes no time.
class InstantAction : public Action {
public:
    double step(double dt) override;
    double duration() const override { return 0; }

protected:
    virtual void execute() = 0;
};

}  // namespace eng
