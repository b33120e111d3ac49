#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Types.h"

namespace eng {
class Layer;
}

namespace autoplay {

// What a solver may do: act like a child's finger, in window (view) points.
// Gestures queue up and are played one after the other.
class Finger {
public:
    virtual ~Finger() = default;
    virtual void tap(eng::Vec2 view) = 0;
    // Presses at the first point, glides through the rest and lifts at the last.
    virtual void drag(const std::vector<eng::Vec2>& path) = 0;
    virtual void wait(double seconds) = 0;
};

// Plays one scene. The player calls `play` once per frame while the scene is
// on top and the finger has no gesture left to play; a solver inspects the
// live scene graph (the layer's members) and, when it sees something to do,
// queues finger gestures. It returns false once it has nothing more to do in
// this scene.
class SceneSolver {
public:
    virtual ~SceneSolver() = default;
    virtual bool play(eng::Layer& layer, Finger& finger) = 0;
};

using SolverFactory = std::function<std::unique_ptr<SceneSolver>()>;
// Registers the solver for the scene layer class `className`.
void registerSolver(const std::string& className, SolverFactory factory);
// A new solver for the scene layer class `className`, or null when none is registered.
std::unique_ptr<SceneSolver> makeSolver(const std::string& className);

// Registers every scene's solver (host/autoplay/Solvers.cpp, one line each).
void registerSceneSolvers();

// The level list entry (1 to 12) that the level list's solver opens: the
// player sets the entry of the scene `--start` names; unset, it is entry 1,
// where the story begins.
void setWantedLevelEntry(int entry);
int wantedLevelEntry();

}  // namespace autoplay
