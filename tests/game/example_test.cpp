/*
 * Plays a two-step scene with simulated touches: a tap on the egg, then a drag into the bowl.
 * After each input the tests compare the scene's step with the gesture it asks for, since the two
 * must change together. One test follows the path to the next scene, the other a drop that misses.
 */
#include <gtest/gtest.h>

#include "engine/director/Director.h"
#include "scenes/common/StandInScene.h"
#include "scenes/example/ExampleScene.h"
#include "tests/game/PlaySceneContract.h"
#include "tests/support/GameHarness.h"

namespace {

using testing_support::GameHarness;
using Kind = kit::Gesture::Kind;
using Step = ExampleScene::Step;

// The example scene opened over a level list stand-in, as the list opens a scene.
struct Example : ::testing::Test {
    Example() {
        game.start(kit::StandIn::createScene("LevelScreen"), ExampleScene::createScene());
        scene = game.runningLayer<ExampleScene>();
    }
    static eng::Vec2 view(const eng::Node* node) { return GameHarness::viewOf(node); }
    GameHarness game;
    // Looked up in the constructor, where ASSERT macros cannot be used, so each test checks it for
    // null first.
    ExampleScene* scene = nullptr;
};

TEST_F(Example, ATapMakesTheEggHopAndADragIntoTheBowlHandsOff) {
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->awaitedGesture().kind, Kind::Tap);
    game.tap(view(scene->egg));
    EXPECT_EQ(scene->step, Step::EggHops);
    EXPECT_EQ(scene->awaitedGesture().kind, Kind::None);
    // Outlasts the hop, during which no gesture is awaited.
    game.stepSeconds(0.6);
    ASSERT_EQ(scene->step, Step::DragTheEgg);
    EXPECT_EQ(scene->awaitedGesture().kind, Kind::Drag);

    game.drag(GameHarness::path(view(scene->egg), view(scene->bowl)));
    EXPECT_EQ(scene->step, Step::Done);
    EXPECT_EQ(scene->egg->getPosition(), scene->bowl->getPosition());
    // The child sees the egg in the bowl for a moment before the next scene.
    game.stepSeconds(1.4);
    // Together the two waits place the hand-over between 1.4 and 1.6 seconds after the drag.
    EXPECT_EQ(game.topLayerName(), "ExampleScene");
    game.stepSeconds(0.2);
    EXPECT_EQ(game.topLayerName(), ExampleScene::kNextScene);
    EXPECT_EQ(game.stackDepth(), 3u);
}

TEST_F(Example, AnEggLetGoOutsideTheBowlGoesHomeAndIsAskedForAgain) {
    ASSERT_NE(scene, nullptr);
    const eng::Vec2 home = scene->egg->getPosition();
    game.tap(view(scene->egg));
    game.stepSeconds(0.6);
    // The awaited kind is Drag both before and after the miss, so only a higher serial shows a new
    // request.
    const auto serial = scene->gestureSerial();
    const eng::Vec2 halfway = (view(scene->egg) + view(scene->bowl)) * 0.5f;
    game.drag(GameHarness::path(view(scene->egg), halfway + eng::Vec2{0, -300}));
    EXPECT_EQ(scene->step, Step::DragTheEgg);
    // No time is stepped after the drag, so the egg must already be back when it returns.
    EXPECT_EQ(scene->egg->getPosition(), home);
    EXPECT_GT(scene->gestureSerial(), serial) << "the drag is not asked for again";
    EXPECT_EQ(scene->awaitedGesture().kind, Kind::Drag);
}

}  // namespace

// The scene is created inside the lambda, so nothing is built until the lambda runs.
KITCHEN_PLAY_SCENE_CONTRACT(
    Example, [] { eng::Director::instance().pushScene(ExampleScene::createScene()); }, 30);
