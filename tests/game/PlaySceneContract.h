#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Types.h"

// The contract every play scene keeps (the menus keep it too, with their own back rules), written
// once (play_scene_contract_test.cpp) and instantiated per scene at the three window shapes we test
// on:
//   - it builds, makes its banner call and is on top;
//   - the back button asks the host whenever touch is on, the back key always;
//   - popped to the root, it leaves no looping sound and no pending hand-off;
//   - its published gesture is always on screen and hittable while the
//     gesture player plays it, and (when it has one) the player reaches its
//     hand-off;
//   - random taps and drags for a few seconds never crash it;
//   - a play scene: taps on all it shows while it animates and asks nothing
//     (published gesture None) change no step and skip nothing.
namespace contract {

// What the back key and back button do in the scene.
enum class Back {
    AsksHost,       // the play scenes: the host decides (it answers with a pop to the root)
    EndsGame,       // the main menu
    OpensMainMenu,  // the level list
};

struct PlayScene {
    // Test-name part, e.g. "VegCutting".
    std::string name;
    // Sets the shared integers the scene reads and asks SceneManager for it.
    std::function<void()> open;
    // Seconds of play by the gesture player within which the scene must
    // hand over to the next one; 0 for a scene that never hands over.
    double handOffWithin = 0;
    Back back = Back::AsksHost;
};

struct Case {
    PlayScene scene;
    eng::Size window;
};

// The scene at 640x1136 (the design), 1536x2048 (a tablet) and 1080x2400 (a tall phone).
std::vector<Case> atThreeShapes(const PlayScene& scene);
std::string caseName(const ::testing::TestParamInfo<Case>& info);
void PrintTo(const Case& c, std::ostream* out);

}  // namespace contract

// At global scope: GoogleTest pastes the suite's plain name into its own.
class PlaySceneContract : public ::testing::TestWithParam<contract::Case> {};

// Instantiates the contract for one scene, e.g.
//   KITCHEN_PLAY_SCENE_CONTRACT(VegCutting, [] { SceneManager::OnVegCuttingScreen(); }, 60);
#define KITCHEN_PLAY_SCENE_CONTRACT(Name, open, handOffWithin)                      \
    INSTANTIATE_TEST_SUITE_P(                                                       \
        Name, PlaySceneContract,                                                    \
        ::testing::ValuesIn(contract::atThreeShapes({#Name, open, handOffWithin})), \
        contract::caseName)
