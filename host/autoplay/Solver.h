#pragma once

#include <functional>
#include <memory>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "engine/base/Types.h"

namespace kit {
class SceneKit;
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
// on top and the finger has no gesture left to play; the solver looks at
// what the scene shows and, when it sees something to do, queues finger
// gestures. It returns false once it has nothing more to do in this scene.
// Most scenes need none: the gesture player plays what they publish.
class SceneSolver {
public:
    virtual ~SceneSolver() = default;
    virtual bool play(kit::SceneKit& scene, Finger& finger) = 0;
};

using SolverFactory = std::function<std::unique_ptr<SceneSolver>()>;
void registerSolverFor(std::type_index scene, SolverFactory factory);
// Registers the solver of scene layer class Scene: a renamed class is a
// compile error here, not a scene without a solver at run time.
template <class Scene>
void registerSolver(SolverFactory factory) {
    registerSolverFor(std::type_index(typeid(Scene)), std::move(factory));
}
// A new solver for the scene: the one registered for its class, else the
// gesture player that plays what the scene publishes.
std::unique_ptr<SceneSolver> makeSolver(const kit::SceneKit& scene);

// Registers the solvers of the scenes that need their own (host/autoplay/Solvers.cpp).
void registerSceneSolvers();

// The level list entry (1 to 12) that the level list's solver opens: the
// player sets the entry of the scene `--start` names; unset, it is entry 1,
// where the story begins.
void setWantedLevelEntry(int entry);
int wantedLevelEntry();

}  // namespace autoplay
