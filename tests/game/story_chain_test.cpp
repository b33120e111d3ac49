#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/GameState.h"
#include "app/NativeEntry.h"
#include "app/SceneRegistry.h"
#include "app/Story.h"
#include "engine/director/Director.h"
#include "engine/platform/Application.h"
#include "host/InputQueue.h"
#include "host/autoplay/Player.h"
#include "host/autoplay/Solver.h"
#include "scenes/common/SceneNames.h"
#include "tests/support/GameHarness.h"
#include "tests/support/ProgramFrame.h"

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

// The story from the main menu to the drawing phone, every hand-off in
// order, written out in full: the story table must tell the same.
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

std::string hostMethod(HostCall call) {
    switch (call) {
        case HostCall::Interstitial:
            return "IntertialCall";
        case HostCall::ImagePermission:
            return "ImagePermission";
    }
    return "?";
}

// The dish the scene plays with these integers; none for a scene with one dish.
std::optional<int32_t> dishOf(SceneId id, int32_t level, int32_t food) {
    switch (sceneRow(id).dishIndex) {
        case DishIndex::Level:
            return level;
        case DishIndex::Food:
            return food;
        case DishIndex::None:
            break;
    }
    return std::nullopt;
}

// The story as the story table tells it, from the integers the launch sets:
// the level list, its first scene, then every step in the table's order,
// each with the host calls of the scene it builds as it is made, its push
// with the integers then, and the step's own host calls.
std::vector<Step> storyFromTheTable(int32_t launchLevel, int32_t launchFood) {
    int32_t level = launchLevel;
    int32_t food = launchFood;
    std::vector<Step> steps{{"replace LevelScreen"}};
    const auto build = [&](SceneId id) {
        const SceneRow& scene = sceneRow(id);
        for (const HostCall call : story::arrivalCalls(id, dishOf(id, level, food)))
            steps.push_back({"host " + hostMethod(call)});
        steps.push_back({push(scene.className, level, food)});
    };
    build(story::table().front().from);
    for (const StoryRow& row : story::table()) {
        level = row.levelIndex.value_or(level);
        food = row.foodIndex.value_or(food);
        build(row.next);
        for (const HostCall call : row.hostCallsAfter)
            steps.push_back({"host " + hostMethod(call)});
    }
    return steps;
}

// The game launched as the platform launches it, played by the autoplay
// player frame by frame as the program does, with the story written down as
// the trace shows it: switches with the shared integers, and host calls.
class StoryRun {
public:
    explicit StoryRun(eng::Size window) : game(window) {
        game.director().setStackObserver(
            [this](eng::Director::StackChange change, eng::Scene* top) {
                takeHostCalls();
                const std::string layer = kit::sceneLayerName(top);
                if (change == eng::Director::StackChange::Push)
                    story.push_back({push(layer, Level_Index, Food_Index)});
                else if (change == eng::Director::StackChange::Replace)
                    story.push_back({"replace " + layer});
            });
        kitchen_native_start(nullptr);
        launched = eng::Application::current()->onLaunch();
        launchLevel = Level_Index;
        launchFood = Food_Index;
        game.stepFrames(1);
        autoplay::registerSceneSolvers();
        player.emplace(input, kFrame, log);
    }

    // Plays until `done` says so, the player stops or the story's time is up.
    void playUntil(const std::function<bool()>& done) {
        for (int i = 0; i < static_cast<int>(kStorySeconds / kFrame); ++i) {
            if (player->finished() || done()) return;
            testing_support::programFrame(game, input, player);
            takeHostCalls();
        }
    }

    GameHarness game;
    bool launched = false;
    int32_t launchLevel = 0;
    int32_t launchFood = 0;
    std::vector<Step> story;
    InputQueue input;
    std::ostringstream log;
    std::optional<autoplay::Player> player;

private:
    // Host calls in the order they came, between the switches around them.
    void takeHostCalls() {
        const auto& calls = game.hostCalls();
        for (; callsSeen_ < calls.size(); ++callsSeen_)
            if (calls[callsSeen_] == "IntertialCall" || calls[callsSeen_] == "ImagePermission")
                story.push_back({"host " + calls[callsSeen_]});
    }
    std::size_t callsSeen_ = 0;
};

// What plays once the level list is back on top: nothing of the popped scenes.
void expectNothingLeftRunning(GameHarness& game, const std::string& where) {
    game.audio().clearEvents();
    game.stepSeconds(30);
    EXPECT_EQ(game.stackDepth(), 1u) << where;
    EXPECT_EQ(kit::sceneLayerName(game.runningScene()), "LevelScreen") << where;
    for (const auto& event : game.audio().events())
        EXPECT_NE(event.kind, eng::RecordingAudioPlayer::Kind::EffectPlay)
            << event.file << " played after the pop to the root, " << where;
}

// The table cannot change the story unseen: what it tells is the story
// written down above.
TEST(StoryTable, TellsTheStoryWrittenDownHere) {
    StoryRun run({640, 1136});
    ASSERT_TRUE(run.launched);
    EXPECT_EQ(storyFromTheTable(run.launchLevel, run.launchFood), expectedStory());
}

// Each step begins in the scene, and with the dish, that the one before it
// opened; the first in the first scene of the level list.
TEST(StoryTable, EachStepBeginsWhereTheOneBeforeLed) {
    StoryRun run({640, 1136});
    ASSERT_TRUE(run.launched);
    int32_t level = run.launchLevel;
    int32_t food = run.launchFood;
    SceneId at = sceneRegistry().front().id;
    for (const StoryRow& row : story::table()) {
        const auto step = static_cast<int>(row.step);
        EXPECT_EQ(row.from, at) << "step " << step;
        EXPECT_EQ(row.fromDish, dishOf(at, level, food)) << "step " << step;
        level = row.levelIndex.value_or(level);
        food = row.foodIndex.value_or(food);
        at = row.next;
    }
}

class StoryChain : public ::testing::TestWithParam<eng::Size> {};

// The player plays the whole story from the main menu by real input; every
// hand-off pushes one new scene with the shared integers the story sets, and
// the host hears of the interstitials where they belong.
TEST_P(StoryChain, ThePlayerPlaysFromTheMainMenuToTheDrawingPhone) {
    StoryRun run(GetParam());
    ASSERT_TRUE(run.launched);
    run.playUntil([] { return false; });
    EXPECT_EQ(run.story, expectedStory()) << run.log.str();
    EXPECT_EQ(run.story, storyFromTheTable(run.launchLevel, run.launchFood));
    EXPECT_EQ(run.game.stackDepth(), 20u) << "nineteen scenes on the level list";
    EXPECT_EQ(kit::sceneLayerName(run.game.runningScene()), "Drawing_Screen");

    // The host's pop to the root brings the level list back with nothing
    // left running underneath.
    run.game.director().popToRootScene();
    expectNothingLeftRunning(run.game, "from the drawing phone");
}

// From every depth of the story, the back key asks the host, and the host's
// answer (myCppFunction) brings the level list back with nothing running.
TEST_P(StoryChain, TheBackKeyFromAnyDepthComesBackToTheLevelList) {
    for (std::size_t depth = 2; depth <= 20; ++depth) {
        StoryRun run(GetParam());
        ASSERT_TRUE(run.launched);
        run.playUntil([&] { return run.game.stackDepth() >= depth; });
        ASSERT_EQ(run.game.stackDepth(), depth) << run.log.str();
        run.game.stepSeconds(1);  // well into the scene
        const std::string where = "at depth " + std::to_string(depth) + ", " +
                                  kit::sceneLayerName(run.game.director().getSceneAt(depth - 1));
        const std::size_t asked = run.game.hostCalls().size();
        run.game.pressBack();
        ASSERT_GT(run.game.hostCalls().size(), asked) << where;
        EXPECT_EQ(run.game.hostCalls().back(), "GoBack") << where;
        Java_org_kitchenfun_game_AppActivity_myCppFunction(nullptr, nullptr);
        expectNothingLeftRunning(run.game, where);
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, StoryChain,
                         ::testing::Values(eng::Size{640, 1136}, eng::Size{1080, 2400},
                                           eng::Size{1536, 2048}),
                         [](const auto& shape) {
                             return std::to_string(static_cast<int>(shape.param.width)) + "x" +
                                    std::to_string(static_cast<int>(shape.param.height));
                         });

}  // namespace
