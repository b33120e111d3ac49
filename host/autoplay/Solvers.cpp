#include <map>

#include "host/autoplay/Solver.h"

namespace autoplay {
namespace {
std::map<std::string, SolverFactory>& registry() {
    static std::map<std::string, SolverFactory> solvers;
    return solvers;
}
}  // namespace

void registerSolver(const std::string& className, SolverFactory factory) {
    registry()[className] = std::move(factory);
}

std::unique_ptr<SceneSolver> makeSolver(const std::string& className) {
    const auto it = registry().find(className);
    return it == registry().end() || !it->second ? nullptr : it->second();
}

// One line per scene solver, e.g.
//     registerSolver("CollectToolScreen", [] { return std::make_unique<CollectToolSolver>(); });
// in story order.
std::unique_ptr<SceneSolver> makeMainMenuSolver();
std::unique_ptr<SceneSolver> makeLevelScreenSolver();
std::unique_ptr<SceneSolver> makeCollectToolScreenSolver();
std::unique_ptr<SceneSolver> makeMatchAndShadowSolver();
void registerSceneSolvers() {
    registerSolver("MainMenu", &makeMainMenuSolver);
    registerSolver("LevelScreen", &makeLevelScreenSolver);
    registerSolver("CollectToolScreen", &makeCollectToolScreenSolver);
    registerSolver("MatchAndShadow", &makeMatchAndShadowSolver);
}

}  // namespace autoplay
