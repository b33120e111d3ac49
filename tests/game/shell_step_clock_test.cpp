#include <gtest/gtest.h>

#include <cmath>

#include "host/StepClock.h"

namespace {

constexpr double kStep = 1.0 / 60;

// A clock that only moves when the loop works (each frame costs `frame`
// seconds of drawing) or sleeps.
struct FakeTime {
    double now = 0;
    StepClock clock(int maxSteps) {
        return StepClock(
            kStep, maxSteps, [this] { return now; }, [this](double s) { now += s; });
    }
};

// Over a minute of frames of any cost the clock can keep up with, the game
// time the steps add up to stays within 1% of the wall time; fast frames
// sleep and draw one step each.
TEST(StepClock, GameTimeFollowsWallTimeWhateverTheFrameCost) {
    struct Case {
        double frame;   // seconds each frame costs
        int stepsEach;  // expected steps of a frame, 0: varies
    };
    for (const Case c : {Case{0.002, 1}, Case{0.016, 1}, Case{0.045, 0}, Case{0.1, 0}}) {
        SCOPED_TRACE(c.frame);
        FakeTime time;
        StepClock clock = time.clock(8);
        long steps = 0;
        while (time.now < 60) {
            const int due = clock.stepsDue();
            if (c.stepsEach) {
                EXPECT_EQ(due, c.stepsEach);
            }
            steps += due;
            time.now += c.frame;
        }
        EXPECT_NEAR(static_cast<double>(steps) * kStep, time.now, time.now * 0.01);
    }
}

TEST(StepClock, TheFirstFrameDoesNotWait) {
    FakeTime time;
    StepClock clock = time.clock(8);
    EXPECT_EQ(clock.stepsDue(), 1);
    EXPECT_EQ(time.now, 0);
    EXPECT_EQ(clock.stepsDue(), 1);
    EXPECT_NEAR(time.now, kStep, 1e-9);
}

// A stall longer than the cap runs the cap and forgets the rest rather than
// rushing through it afterwards.
TEST(StepClock, AStallRunsAtMostTheCapAndIsThenForgotten) {
    FakeTime time;
    StepClock clock = time.clock(4);
    EXPECT_EQ(clock.stepsDue(), 1);
    time.now += 2.0;
    EXPECT_EQ(clock.stepsDue(), 4);
    time.now += 0.001;
    EXPECT_EQ(clock.stepsDue(), 1);
}

// A browser calls each frame at the display's rate and the clock cannot
// sleep: at 60 Hz with the display's jitter every frame gets one step; a
// faster display draws only the frames a step is due for, a slower one runs
// several steps a frame; game time follows wall time throughout.
TEST(StepClock, WithoutSleepingFramesAtTheDisplaysRateGetTheirDueSteps) {
    struct Case {
        double hertz;
        int minSteps, maxSteps;  // of any one frame after the first
    };
    for (const Case c : {Case{60, 1, 1}, Case{120, 0, 1}, Case{144, 0, 1}, Case{30, 2, 2}}) {
        SCOPED_TRACE(c.hertz);
        double now = 0;
        StepClock clock(
            kStep, 8, [&now] { return now; }, nullptr);
        EXPECT_EQ(clock.stepsDue(), 1);
        long steps = 1;
        for (int frame = 1; now < 60; ++frame) {
            // Frames come up to 2 ms early or late, never drifting.
            now = frame / c.hertz + 0.002 * std::sin(frame * 1.7);
            const int due = clock.stepsDue();
            EXPECT_GE(due, c.minSteps);
            EXPECT_LE(due, c.maxSteps);
            steps += due;
        }
        EXPECT_NEAR(static_cast<double>(steps) * kStep, now, 2 * kStep);
    }
}

}  // namespace
