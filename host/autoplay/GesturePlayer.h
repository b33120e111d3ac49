#pragma once

#include <cstdint>
#include <vector>

#include "host/autoplay/Solver.h"
#include "scenes/common/Gesture.h"

namespace autoplay {

// Plays whatever the scene publishes, by real input: a tap on the target's
// visible centre, a smooth finger path for a drag, small wiggles for rubbing,
// round strokes for circling. It waits while the scene's touch is off or
// nothing is published, and plays a gesture again when the scene did not
// move on (a drag let go too early, a spot not rubbed clean yet).
class GesturePlayer : public SceneSolver {
public:
    // Seconds the player leaves the scene to answer a gesture before it
    // plays the same one again.
    static constexpr double kSettleSeconds = 0.5;
    // Tries of the same tap or drag before the player gives up on the scene.
    static constexpr int kMaxRepeats = 8;
    // Rounds of rubbing or circling before it gives up.
    static constexpr int kMaxStrokes = 60;
    // Frames without anything published after which the scene counts as stuck.
    static constexpr int kMaxIdleFrames = 60 * 60;

    bool play(kit::SceneKit& scene, Finger& finger) override;

    // The finger paths it plays, in window (view) points.
    static std::vector<eng::Vec2> glide(eng::Vec2 from, eng::Vec2 to, int steps);
    static std::vector<eng::Vec2> wiggle(eng::Vec2 centre, float reach);
    static std::vector<eng::Vec2> circle(eng::Vec2 centre, float radius);

private:
    // Where the gesture starts and, for a drag, ends, in view points; false
    // when its target is gone.
    static bool aim(const kit::SceneKit& scene, const kit::Gesture& gesture, eng::Vec2& start,
                    eng::Vec2& end, float& reach);

    std::uint64_t lastSerial_ = 0;
    int repeats_ = 0;
    int idleFrames_ = 0;
};

// The centre of the part of a node's box that is inside the window, in view
// points (origin top left); false when no part of it is.
bool visibleCentre(const eng::Node& node, eng::Vec2& view);

}  // namespace autoplay
