#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <ostream>
#include <string>
#include <vector>

// What `--stats` reports: per scene reached, the CPU of the game's own work
// (update; draw submission), draw calls and quads, GL texture memory, the
// whole process's CPU and resident memory, the wall time of each switch
// into the scene, and how much of the window its frames drew: the pixels
// filled (in screens of the window), the share of frames that changed
// nothing and so drew nothing, and the share of the window drawn again; for
// the run, the start-up to the first frame and the exit.
class FrameStats {
public:
    // One frame as the loop measured it; times in seconds.
    struct Frame {
        std::string scene;
        bool switched = false;  // the running scene changed in this frame
        double updateCpu = 0;
        double drawCpu = 0;
        double wall = 0;        // input, update and draw, before presenting
        double processCpu = 0;  // every thread of the process, presenting included
        std::size_t drawCalls = 0;
        std::size_t quads = 0;
        std::size_t textureBytes = 0;
        std::size_t residentBytes = 0;
        bool drawn = true;        // false: nothing changed, nothing was drawn
        double drawnScreens = 0;  // pixels filled, in windows' worth
        double redrawnShare = 0;  // of the window, cleared and drawn again
    };

    void add(const Frame& frame);
    void setFirstFrame(double seconds) { firstFrame_ = seconds; }
    void setExit(double seconds) { exit_ = seconds; }
    void write(std::ostream& out) const;

private:
    struct Scene {
        std::size_t order = 0;  // first reached
        std::vector<double> updateMs, drawMs;
        std::vector<std::size_t> drawCalls, quads;
        std::vector<double> switchMs;
        double processCpuMs = 0;
        std::size_t textureBytes = 0, residentBytes = 0;  // at its last frame
        std::size_t skippedFrames = 0;
        double drawnScreens = 0, redrawnShare = 0;  // summed over its frames
    };
    std::map<std::string, Scene> scenes_;
    double firstFrame_ = 0;
    double exit_ = 0;
};
