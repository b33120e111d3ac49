#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/GameState.h"
#include "app/NativeEntry.h"
#include "engine/director/Director.h"
#include "engine/platform/Application.h"
#include "host/InputQueue.h"
#include "host/autoplay/Player.h"
#include "host/autoplay/Solver.h"
#include "scenes/common/SceneNames.h"
#include "tests/support/GameHarness.h"

namespace {

using testing_support::GameHarness;
constexpr double kFrame = GameHarness::kFrame;
// Game time the whole story may take by the player's hand.
constexpr double kStorySeconds = 40 * 60;

// One step of the story as the trace shows it: a push with the shared
// integers at that moment, or a host call.
struct Step {
    std::string what;
    bool operator==(const Step&) const = default;
};
void PrintTo(const Step& step, std::ostream* out) {
    *out << step.what;
}

std::string push(const std::string& layer, int level, int food) {
    return "push " + layer + " L" + std::to_string(level) + " F" + std::to_string(food);
}

// The story from the main menu to the drawing phone, every hand-off in order.
std::vector<Step> expectedStory() {
    const std::string baby = "Eat_FoodScreenBaby";
    const std::string maker = "Eat_FoodScreen";
    return {
        {"replace LevelScreen"},
        {push("CollectToolScreen", 1, 1)},
        {push("MatchAndShadow", 1, 1)},
        {push("VegCuttingScreen", 1, 1)},
        {"host IntertialCall"},  // the baby with the soup, as it is made
        {push(baby, 1, 1)},
        {push("Fruit_TapingGame", 1, 1)},
        {push("FruitCuttingScreen", 1, 1)},
        {"host IntertialCall"},  // right after the tapping game asks for it
        {push(baby, 1, 2)},
        {push(maker, 3, 2)},
        {push(maker, 5, 2)},
        {"host IntertialCall"},  // the baby with the hot dog, as it is made
        {push(baby, 5, 3)},
        {push(maker, 2, 3)},
        {push(baby, 2, 4)},
        {push(maker, 4, 4)},
        {push(baby, 4, 5)},
        {push(maker, 1, 5)},
        {push(baby, 1, 100)},
        {push("FridgeCleaning", 1, 100)},
        {"host IntertialCall"},  // after the baby asks for the fridge
        {"host IntertialCall"},  // the kitchen, as it is made
        {push("KitchenCleaning", 1, 100)},
        {"host IntertialCall"},  // the drawing phone, as it is made
        {"host ImagePermission"},
        {push("Drawing_Screen", 1, 100)},
    };
}

class StoryChain : public ::testing::TestWithParam<eng::Size> {};

// The player plays the whole story from the main menu by real input; every
// hand-off pushes one new scene with the shared integers the story sets, and
// the host hears of the interstitials where they belong.
TEST_P(StoryChain, ThePlayerPlaysFromTheMainMenuToTheDrawingPhone) {
    GameHarness game(GetParam());
    std::vector<Step> story;
    std::size_t callsSeen = 0;
    // Host calls in the order they came, between the switches around them.
    const auto takeHostCalls = [&] {
        const auto& calls = game.hostCalls();
        for (; callsSeen < calls.size(); ++callsSeen)
            if (calls[callsSeen] == "IntertialCall" || calls[callsSeen] == "ImagePermission")
                story.push_back({"host " + calls[callsSeen]});
    };
    game.director().setStackObserver([&](eng::Director::StackChange change, eng::Scene* top) {
        takeHostCalls();
        const std::string layer = sceneLayerName(top);
        if (change == eng::Director::StackChange::Push)
            story.push_back({push(layer, Level_Index, Food_Index)});
        else if (change == eng::Director::StackChange::Replace)
            story.push_back({"replace " + layer});
    });
    kitchen_native_start(nullptr);
    ASSERT_TRUE(eng::Application::current()->onLaunch());
    game.stepFrames(1);

    autoplay::registerSceneSolvers();
    InputQueue input;
    std::ostringstream log;
    autoplay::Player player(input, kFrame, log);
    for (int i = 0; i < static_cast<int>(kStorySeconds / kFrame) && !player.finished(); ++i) {
        const double now = static_cast<double>(game.director().getFrameCount()) * kFrame;
        player.update(now);
        input.deliverDue(now, kFrame, deliverInput);
        game.stepFrames(1);
        takeHostCalls();
    }
    EXPECT_EQ(story, expectedStory()) << log.str();
    EXPECT_EQ(game.stackDepth(), 20u) << "nineteen scenes on the level list";
    EXPECT_EQ(sceneLayerName(game.runningScene()), "Drawing_Screen");

    // The host's pop to the root brings the level list back with nothing
    // left running underneath.
    game.audio().clearEvents();
    game.director().popToRootScene();
    game.stepSeconds(30);
    EXPECT_EQ(game.stackDepth(), 1u);
    EXPECT_EQ(sceneLayerName(game.runningScene()), "LevelScreen");
    for (const auto& event : game.audio().events())
        EXPECT_NE(event.kind, eng::RecordingAudioPlayer::Kind::EffectPlay)
            << event.file << " played after the pop to the root";
}

INSTANTIATE_TEST_SUITE_P(Shapes, StoryChain,
                         ::testing::Values(eng::Size{640, 1136}, eng::Size{1080, 2400},
                                           eng::Size{1536, 2048}),
                         [](const auto& shape) {
                             return std::to_string(static_cast<int>(shape.param.width)) + "x" +
                                    std::to_string(static_cast<int>(shape.param.height));
                         });

}  // namespace
