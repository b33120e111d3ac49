#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/platform/Platform.h"
#include "host/Options.h"

// What differs between the program's hosts (the desktop, a browser).
struct HostSide {
    // Who paces a window's frames: the run itself, sleeping until a
    // step is due, or the display, calling frame() at its own rate.
    enum class Pacing { Sleeps, ByDisplay } pacing = Pacing::Sleeps;
    // Changes to the window the options ask for (a web page sizes its
    // canvas itself).
    std::function<void(eng::PlatformConfig&)> tweakView;
    // Opens what a parent chose behind the parental gate: "rate" or
    // "more". Unset, the host only says what it would open.
    std::function<void(const std::string& purpose)> openLink;
};

// One run of the game as the options say, frame by frame, so that a loop of
// the program's own (the desktop) and a browser's frame callback share the
// frame's body.
class KitchenRun {
public:
    // Sets up and launches the game; null, with the message printed and the
    // exit code in `code`, when it cannot start.
    static std::unique_ptr<KitchenRun> start(const Options& options, int& code,
                                             HostSide side = HostSide());
    ~KitchenRun();
    KitchenRun(const KitchenRun&) = delete;
    KitchenRun& operator=(const KitchenRun&) = delete;

    // One frame: input, the steps that are due, and a drawing of the last;
    // false once the run is over (the window closed, the game ended, the
    // frame budget is used up or the autoplay player is done).
    bool frame();
    // Ends the run: saves the screenshot, waits for background writes, tears
    // the game down and writes the statistics. Returns the exit code.
    int finish();

    // The window (null headless without a display).
    eng::Platform* view() const;
    // The program went to the background or came back, told by the host
    // (the window's own changes arrive through the view).
    void lifecycle(eng::LifecycleChange change);
    // Frames drawn so far.
    uint64_t framesDrawn() const { return framesDrawn_; }

    // What the run holds and what --stats measures; defined in the source.
    struct Run;
    struct StatsRecorder;

private:
    KitchenRun();

    std::unique_ptr<StatsRecorder> stats_;
    std::unique_ptr<Run> run_;
    uint64_t framesDrawn_ = 0;
};

// Runs the game as the options say until the run is over; returns the
// program's exit code.
int runKitchen(const Options& options);
