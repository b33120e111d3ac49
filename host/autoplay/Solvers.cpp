#include <memory>
#include <unordered_map>

#include "host/autoplay/GesturePlayer.h"
#include "host/autoplay/Solver.h"
#include "scenes/common/SceneKit.h"
#include "scenes/menus/LevelScreen.h"
#include "scenes/play/Fruit_TapingGame.h"

namespace autoplay {
namespace {
std::unordered_map<std::type_index, SolverFactory>& registry() {
    static std::unordered_map<std::type_index, SolverFactory> solvers;
    return solvers;
}
}  // namespace

void registerSolverFor(std::type_index scene, SolverFactory factory) {
    registry()[scene] = std::move(factory);
}

std::unique_ptr<SceneSolver> makeSolver(const kit::SceneKit& scene) {
    const auto it = registry().find(std::type_index(typeid(scene)));
    if (it != registry().end() && it->second) return it->second();
    return std::make_unique<GesturePlayer>();
}

// Only scenes whose next move the gesture player cannot make get their own:
// the level list (which entry to open is the player's choice, not the
// scene's) and moving targets.
std::unique_ptr<SceneSolver> makeLevelScreenSolver();
std::unique_ptr<SceneSolver> makeFruit_TapingGameSolver();
void registerSceneSolvers() {
    registerSolver<LevelScreen>(&makeLevelScreenSolver);
    registerSolver<Fruit_TapingGame>(&makeFruit_TapingGameSolver);
}

}  // namespace autoplay
