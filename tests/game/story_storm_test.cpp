#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/NativeEntry.h"
#include "app/SceneRegistry.h"
#include "engine/director/Director.h"
#include "engine/platform/Application.h"
#include "host/InputQueue.h"
#include "host/StartScene.h"
#include "host/Storm.h"
#include "host/autoplay/Player.h"
#include "host/autoplay/Solver.h"
#include "scenes/common/SceneNames.h"
#include "tests/support/GameHarness.h"
#include "tests/support/ProgramFrame.h"

// A child's worst against every scene, each dish code and three window
// shapes: random taps anywhere, fast drags, a second finger, the back key and
// the game sent to the background and back. No crash, no sanitizer report,
// no hang, and no dead end: afterwards the player can still play the scene
// on to its hand-off. CI plays a short storm; a long one is the same test
// with more events:
//   KITCHEN_STORM_EVENTS=20000 KITCHEN_STORM_SEED=7 build-sanitize/bin/game_tests
//       --gtest_filter='EveryScene/Storm*'
// Each case writes its input to KITCHEN_STORM_DIR (default: the test
// temporary folder) before it plays and removes it when the case passes, so
// a crash leaves the input behind; `kitchen --replay` plays it again.
namespace {

using testing_support::GameHarness;
constexpr double kFrame = GameHarness::kFrame;
// The short storm CI plays per case.
constexpr std::size_t kDefaultEvents = 400;
constexpr uint32_t kDefaultSeed = 20261224;
// Seconds the player gets to finish a scene after the storm.
constexpr double kPlayOnSeconds = 120;

struct StormScene {
    const char* start;  // the `--start` name
    std::optional<int> levelIndex;
    std::optional<int> foodIndex;
    bool handsOver = true;  // false: the drawing phone, and dish codes without a dish
};

struct StormRun {
    StormScene scene;
    eng::Size window;
};

void PrintTo(const StormRun& c, std::ostream* out) {
    *out << c.scene.start << " at " << c.window.width << "x" << c.window.height;
}

std::string caseName(const ::testing::TestParamInfo<StormRun>& info) {
    const StormRun& c = info.param;
    std::string name = c.scene.start;
    for (char& ch : name)
        if (ch == '-') ch = '_';
    if (c.scene.levelIndex) name += "_level" + std::to_string(*c.scene.levelIndex);
    if (c.scene.foodIndex) name += "_food" + std::to_string(*c.scene.foodIndex);
    return name + "_" + std::to_string(static_cast<int>(c.window.width)) + "x" +
           std::to_string(static_cast<int>(c.window.height));
}

// The scene registry's storm cases, each at its shapes.
std::vector<StormRun> allCases() {
    std::vector<StormRun> cases;
    for (const SceneRow& row : sceneRegistry()) {
        for (const StormCase& storm : row.storm) {
            StormScene scene{row.startName, {}, {}, storm.handsOver};
            if (row.dishIndex == DishIndex::Level) scene.levelIndex = storm.dishCode;
            if (row.dishIndex == DishIndex::Food) scene.foodIndex = storm.dishCode;
            for (const eng::Size window : storm.shapes) cases.push_back({scene, window});
        }
    }
    return cases;
}

// A whole number from the environment, or `fallback` when unset.
uint64_t numberFromEnvironment(const char* name, uint64_t fallback) {
    const char* text = std::getenv(name);
    return text && *text ? std::strtoull(text, nullptr, 10) : fallback;
}

class Storm : public ::testing::TestWithParam<StormRun> {
protected:
    // Frames as the program runs them: player (if any), due input, the frame.
    void frame() { testing_support::programFrame(game, input, player); }
    eng::Scene* top() {
        const std::size_t depth = game.stackDepth();
        return depth ? game.director().getSceneAt(depth - 1) : nullptr;
    }

    GameHarness game{GetParam().window};
    InputQueue input;
    std::ostringstream log;
    std::optional<autoplay::Player> player;
};

TEST_P(Storm, AChildsWorstLeavesTheSceneWholeAndPlayable) {
    const StormRun& c = GetParam();
    const auto events =
        static_cast<std::size_t>(numberFromEnvironment("KITCHEN_STORM_EVENTS", kDefaultEvents));
    const auto seed =
        static_cast<uint32_t>(numberFromEnvironment("KITCHEN_STORM_SEED", kDefaultSeed));

    // Launched and opened from the level list as the program does it.
    kitchen_native_start(nullptr);
    ASSERT_TRUE(eng::Application::current()->onLaunch());
    game.stepFrames(1);
    openLevelListFor(c.scene.start, c.scene.levelIndex, c.scene.foodIndex);
    game.stepFrames(1);
    openStartScene(c.scene.start);
    const double start = static_cast<double>(game.director().getFrameCount()) * kFrame;
    const std::vector<InputEvent> storm = childsWorstInput(seed, events, c.window, start);

    const char* stormDir = std::getenv("KITCHEN_STORM_DIR");
    const std::filesystem::path folder = stormDir && *stormDir ? stormDir : ::testing::TempDir();
    const std::filesystem::path record =
        folder / ("storm-" + caseName(::testing::TestParamInfo<StormRun>(c, 0)) + ".txt");
    {
        std::ofstream out(record);
        out << "# kitchen --headless --start " << c.scene.start << " --size " << c.window.width
            << "x" << c.window.height << " --replay " << record.string() << "\n"
            << formatSeedLine(seed) << "\n";
        for (const InputEvent& event : storm) {
            out << formatInputLine(event) << "\n";
            input.add(event);
        }
    }

    const auto lastFrame = static_cast<int>((storm.back().time + 5) / kFrame);
    while (!input.empty() && game.director().getFrameCount() < static_cast<uint64_t>(lastFrame))
        frame();
    ASSERT_TRUE(input.empty()) << "the storm did not play out (seed " << seed << ", " << record
                               << ")";
    game.stepSeconds(2);
    ASSERT_GE(game.stackDepth(), 1u);

    // The storm may have handed over already (skip and next buttons); if the
    // scene is still on top, the player must still be able to finish it.
    const std::string layer = kit::sceneLayerName(top());
    if (c.scene.handsOver && game.stackDepth() == 2) {
        autoplay::registerSceneSolvers();
        player.emplace(input, kFrame, log);
        for (int i = 0; i < static_cast<int>(kPlayOnSeconds / kFrame) && game.stackDepth() == 2;
             ++i)
            frame();
        EXPECT_GT(game.stackDepth(), 2u) << layer << " is at a dead end after the storm (seed "
                                         << seed << ", " << record << ")\n"
                                         << log.str();
    }
    if (!HasFailure()) std::filesystem::remove(record);
}

INSTANTIATE_TEST_SUITE_P(EveryScene, Storm, ::testing::ValuesIn(allCases()), caseName);

}  // namespace
