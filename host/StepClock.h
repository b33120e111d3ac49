#pragma once

#include <algorithm>
#include <functional>

// Real time for a window. The game always advances in fixed steps (so that
// a recorded run replays exactly); each frame runs as many steps as the
// clock has run on since the last, and draws once. A frame that would owe
// more than `maxSteps` steps (a stall: the window was dragged, the machine
// slept) runs that many and forgets the rest. When a step is not yet due it
// sleeps until it is: it is the window's only pacer. Without a way to sleep
// (a browser calls each frame when the display is ready), a frame that comes
// before a step is due gets none and draws nothing; a frame that comes a
// little early still gets its step, so that the display's own jitter does not
// turn a 60 Hz display's frames into skipped and doubled ones. The first
// step is due at once: the first picture waits for nothing.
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

    // The steps to run for this frame: at least one, or with no way to
    // sleep, none when the frame came too early.
    int stepsDue() {
        catchUp();
        if (!sleep_) return takeSteps(static_cast<int>(owed_ / step_ + kEarlyShare));
        if (owed_ < step_) {
            sleep_(step_ - owed_);
            catchUp();
        }
        return takeSteps(std::max(1, static_cast<int>(owed_ / step_)));
    }

private:
    // How early (as a share of a step) a frame without sleeping may come and
    // still get its step; the time it took is owed back by the next frame.
    static constexpr double kEarlyShare = 0.25;

    int takeSteps(int steps) {
        if (steps > maxSteps_) {
            owed_ = 0;
            return maxSteps_;
        }
        owed_ -= steps * step_;
        if (sleep_) owed_ = std::max(0.0, owed_);
        return steps;
    }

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
