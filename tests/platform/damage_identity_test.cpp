#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "app/NativeEntry.h"
#include "engine/platform/Application.h"
#include "host/StartScene.h"
#include "host/autoplay/Solver.h"
#include "tests/platform/GlTestSupport.h"
#include "tests/platform/OwnFrame.h"
#include "tests/support/GameHarness.h"
#include "tests/support/ProgramFrame.h"
#include "tests/support/WindowShapes.h"

namespace {

constexpr double kFrame = testing_support::HeadlessApp::kFrame;
// Long enough for each scene's opening, its first moves, drags and
// praise, short enough to run every scene at every shape.
constexpr int kPlayedFrames = 240;
// After the pop back to the level list.
constexpr int kFramesAfterPop = 20;
// The program opens the level list on its second frame and the scene on its
// third (see host/GameLoop); "menu" plays from the main menu itself.
constexpr const char* kFromTheMenu = "menu";

std::string firstDifference(const eng::Image& a, const eng::Image& b) {
    if (a.width != b.width || a.height != b.height) return "the frames differ in size";
    std::size_t count = 0, first = 0;
    for (std::size_t i = 0; i < a.rgba.size(); i += 4) {
        if (a.rgba[i] == b.rgba[i] && a.rgba[i + 1] == b.rgba[i + 1] &&
            a.rgba[i + 2] == b.rgba[i + 2] && a.rgba[i + 3] == b.rgba[i + 3])
            continue;
        if (count++ == 0) first = i / 4;
    }
    const auto width = static_cast<std::size_t>(a.width);
    return std::to_string(count) + " pixels differ, the first at x " +
           std::to_string(first % width) + ", row " + std::to_string(first / width) +
           " from the top";
}

// A scene as --start opens it, with the dish where it matters.
struct Start {
    std::string name;
    std::optional<int> foodIndex;
};
using Case = std::tuple<Start, eng::Size>;

// The game as the program plays it with --autoplay (touches, drags, paint,
// bites, praise with particles, hand-offs to the next scene) and then the
// host's pop back to the level list, drawn each frame twice: by the window's
// renderer, which draws only what changed, and by one that draws it all.
class DamageIdentity : public ::testing::TestWithParam<Case> {
protected:
    DamageIdentity() : game(std::get<1>(GetParam())) {}

    void SetUp() override {
        const eng::Size window = std::get<1>(GetParam());
        damaged.emplace(window, eng::RedrawMode::Damage);
        full.emplace(window, eng::RedrawMode::Full);
        ASSERT_TRUE(damaged->ready() && full->ready());
        game.director().setRenderer(std::move(damaged->renderer));
        kitchen_native_start(nullptr);
        ASSERT_TRUE(eng::Application::current()->onLaunch());
        autoplay::registerSceneSolvers();
    }

    // One program frame, then the same scene drawn in full; both frames
    // must hold the same pixels.
    void frameMatches() {
        testing_support::programFrame(game, input, player);
        eng::Scene* scene = game.runningScene();
        full->renderer->beginFrame(game.director().getWinSize());
        if (scene) scene->visit(*full->renderer, eng::AffineTransform::identity());
        full->renderer->endFrame();
        const eng::Image drawn = damaged->pixels();
        const eng::Image expected = full->pixels();
        ASSERT_TRUE(drawn.rgba == expected.rgba)
            << "frame " << game.director().getFrameCount() << " in " << kit::sceneLayerName(scene)
            << ": " << firstDifference(drawn, expected);
    }

    testing_support::GameHarness game;
    std::optional<gltest::OwnFrame> damaged, full;
    InputQueue input;
    std::ostringstream log;
    std::optional<autoplay::Player> player;
};

TEST_P(DamageIdentity, EveryFrameHoldsThePixelsOfAFullRedraw) {
    const Start& start = std::get<0>(GetParam());
    const bool fromTheMenu = start.name == kFromTheMenu;
    for (int frame = 0; frame < kPlayedFrames; ++frame) {
        if (frame == 1) {
            if (!fromTheMenu) openLevelListFor(start.name, std::nullopt, start.foodIndex);
            player.emplace(input, kFrame, log);
        }
        if (frame == 2 && !fromTheMenu) openStartScene(start.name);
        ASSERT_NO_FATAL_FAILURE(frameMatches());
    }
    Java_org_kitchenfun_game_AppActivity_myCppFunction(nullptr, nullptr);
    player.reset();
    for (int frame = 0; frame < kFramesAfterPop; ++frame) ASSERT_NO_FATAL_FAILURE(frameMatches());
}

// The baby bites into the burger on a canvas of its own.
constexpr int kBurger = 100;

std::vector<Start> everyStart() {
    std::vector<Start> starts{{kFromTheMenu, std::nullopt}};
    for (const std::string& name : startSceneNames()) starts.push_back({name, std::nullopt});
    starts.push_back({"baby", kBurger});
    return starts;
}

std::string caseName(const ::testing::TestParamInfo<Case>& info) {
    const Start& start = std::get<0>(info.param);
    std::string name = start.name;
    for (char& c : name)
        if (c == '-') c = '_';
    if (start.foodIndex) name += "_" + std::to_string(*start.foodIndex);
    const eng::Size size = std::get<1>(info.param);
    return name + "_" + std::to_string(static_cast<int>(size.width)) + "x" +
           std::to_string(static_cast<int>(size.height));
}

INSTANTIATE_TEST_SUITE_P(Story, DamageIdentity,
                         ::testing::Combine(::testing::ValuesIn(everyStart()),
                                            testing_support::threeWindowShapes()),
                         caseName);

}  // namespace
