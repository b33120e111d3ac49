#pragma once

#include <algorithm>
#include <functional>

// Real time for a window. The game always advances in fixed steps (so that
// a recorded run replays exactly); each frame runs as many steps as the
// clock has run on since the last, and draws once. A frame that would owe
// more than `maxSteps` steps (a stall: the window was dragged, the machine
// slept) runs that many and forgets the rest. When a step is not yet due it
// sleeps until it is: it is the window's only pacer. The first step is due
// at once: the first picture waits for nothing.
class StepClock {
public:
    using Now = std::function<double()>;        // seconds
    using Sleep = std::function<void(double)>;  // seconds
    StepClock(double step, int maxSteps, Now now, Sleep sleep)
        : step_(step),
          maxSteps_(maxSteps),
          now_(std::move(now)),
          sleep_(std::move(sleep)),
          last_(now_()) {}

    // The steps to run for this frame, at least one.
    int stepsDue() {
        catchUp();
        if (owed_ < step_) {
            sleep_(step_ - owed_);
            catchUp();
        }
        int steps = std::max(1, static_cast<int>(owed_ / step_));
        if (steps > maxSteps_) {
            steps = maxSteps_;
            owed_ = 0;
        } else {
            owed_ = std::max(0.0, owed_ - steps * step_);
        }
        return steps;
    }

private:
    void catchUp() {
        const double now = now_();
        owed_ += now - last_;
        last_ = now;
    }

    double step_;
    int maxSteps_;
    Now now_;
    Sleep sleep_;
    double last_;
    double owed_ = step_;
};
