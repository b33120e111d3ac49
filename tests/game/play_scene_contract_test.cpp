#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <random>
#include <set>
#include <sstream>

#include "app/SceneManager.h"
#include "engine/director/Director.h"
#include "host/InputQueue.h"
#include "host/autoplay/GesturePlayer.h"
#include "host/autoplay/Player.h"
#include "host/autoplay/Solver.h"
#include "scenes/common/SceneKit.h"
#include "scenes/common/StandInScene.h"
#include "scenes/menus/LevelScreen.h"
#include "scenes/menus/MainMenu.h"
#include "scenes/sorting/CollectToolScreen.h"
#include "scenes/sorting/MatchAndShadow.h"
#include "tests/game/PlaySceneContract.h"
#include "tests/support/GameHarness.h"
#include "tests/support/ProgramFrame.h"

namespace contract {

std::vector<Case> atThreeShapes(const PlayScene& scene) {
    return {{scene, {640, 1136}}, {scene, {1536, 2048}}, {scene, {1080, 2400}}};
}

void PrintTo(const Case& c, std::ostream* out) {
    *out << c.scene.name << " at " << c.window.width << "x" << c.window.height;
}

std::string caseName(const ::testing::TestParamInfo<Case>& info) {
    std::ostringstream name;
    name << info.param.window.width << "x" << info.param.window.height;
    return name.str();
}

namespace {

using testing_support::GameHarness;
constexpr double kFrame = GameHarness::kFrame;
// A gesture may be out of reach for a moment (its target still sliding in),
// never for longer than this.
constexpr double kLongestOutOfReach = 2.0;

// The scene under test opened over a level list stand-in, as the list opens it.
class ContractGame {
public:
    explicit ContractGame(const Case& c) : game(c.window) {
        autoplay::registerSceneSolvers();
        game.start(kit::StandIn::createScene("LevelScreen"));
        game.host().calls.clear();
        c.scene.open();
        game.stepFrames(1);
        openedDepth = game.stackDepth();
        scene = topScene();
        kit = scene && !scene->getChildren().empty()
                  ? dynamic_cast<kit::SceneKit*>(scene->getChildren().front())
                  : nullptr;
    }

    eng::Scene* topScene() {
        const std::size_t depth = game.stackDepth();
        return depth ? game.director().getSceneAt(depth - 1) : nullptr;
    }
    bool stillOnTop() { return topScene() == scene.get(); }

    // Frames as the program runs them: player, then due input, then the
    // frame; `eachFrame` may stop the play early by answering false.
    void play(double seconds, const std::function<bool()>& eachFrame = {}) {
        if (!player) player.emplace(input, kFrame, playerLog);
        for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
            testing_support::programFrame(game, input, player);
            if ((eachFrame && !eachFrame()) || game.director().hasEnded()) return;
        }
    }
    // Ends the player's gesture in progress, so a test finger can act alone.
    void lift() {
        player.reset();
        while (!input.empty()) {
            input.deliverDue(1e9, kFrame, deliverInput);
        }
        game.stepFrames(1);
    }

    GameHarness game;
    std::size_t openedDepth = 0;
    eng::RefPtr<eng::Scene> scene;
    eng::RefPtr<kit::SceneKit> kit;
    InputQueue input;
    std::ostringstream playerLog;
    std::optional<autoplay::Player> player;
};

// Whether a published gesture can be played now: its nodes are in the scene,
// shown, and some part of each is inside the window.
bool withinReach(const kit::Gesture& gesture) {
    const auto reachable = [](const eng::Node* node) {
        if (!node || !node->getParent()) return false;
        for (const eng::Node* n = node; n; n = n->getParent())
            if (!n->isVisible()) return false;
        eng::Vec2 view;
        return autoplay::visibleCentre(*node, view);
    };
    switch (gesture.kind) {
        case kit::Gesture::Kind::None:
        case kit::Gesture::Kind::Aim:
            return true;
        case kit::Gesture::Kind::Drag:
            if (gesture.destination && !reachable(gesture.destination.get())) return false;
            return reachable(gesture.target.get());
        case kit::Gesture::Kind::Tap:
        case kit::Gesture::Kind::Rub:
        case kit::Gesture::Kind::Circle:
            return reachable(gesture.target.get());
    }
    return false;
}

// What a play of the scene showed: each publication of a gesture ("frame
// kind", frames counted from the scene's opening) and the frame of its
// hand-off (0: none).
struct PlayedStory {
    std::vector<std::string> gestures;
    int handOffFrame = 0;
};

// How often, while nothing is asked of the child, every visible node is tapped.
constexpr int kTapEveryFrames = 10;
// The finger that taps, other than the player's.
constexpr int kTappingFinger = 2;

// A tap on the visible centre of every node a child can see but the back
// button, which leaves the scene rather than playing it.
void tapEveryVisibleNode(ContractGame& run) {
    eng::EventDispatcher& events = run.game.director().eventDispatcher();
    std::vector<eng::Vec2> points;
    const std::function<void(eng::Node*)> visit = [&](eng::Node* node) {
        if (!node->isVisible() || node == run.kit->backButton) return;
        eng::Vec2 view;
        if (node != run.scene.get() && autoplay::visibleCentre(*node, view)) points.push_back(view);
        for (eng::Node* child : node->getChildren()) visit(child);
    };
    visit(run.scene.get());
    for (const eng::Vec2& point : points) {
        events.touchBegan(kTappingFinger, point);
        events.touchEnded(kTappingFinger, point);
    }
}

// Plays the scene by the gesture player; with `tapWhileItAnimates`, also taps
// every visible node again and again while the published gesture is None.
PlayedStory playStory(const Case& c, bool tapWhileItAnimates) {
    ContractGame run(c);
    PlayedStory story;
    if (!run.kit) return story;
    std::uint64_t serial = 0;
    int frame = 0;
    const auto notePublication = [&] {
        if (run.kit->gestureSerial() == serial) return;
        serial = run.kit->gestureSerial();
        story.gestures.push_back(std::to_string(frame) + " " +
                                 kit::gestureName(run.kit->awaitedGesture().kind));
    };
    notePublication();
    const double seconds = c.scene.handOffWithin > 0 ? c.scene.handOffWithin : 20.0;
    run.play(seconds, [&] {
        ++frame;
        if (!run.stillOnTop()) {
            story.handOffFrame = frame;
            return false;
        }
        notePublication();
        const kit::Gesture::Kind kind = run.kit->awaitedGesture().kind;
        const bool animating = kind == kit::Gesture::Kind::None && !run.kit->hasHandedOff();
        if (tapWhileItAnimates && animating && frame % kTapEveryFrames == 0 &&
            !run.game.director().eventDispatcher().isTouchActive())
            tapEveryVisibleNode(run);
        return true;
    });
    return story;
}

}  // namespace
}  // namespace contract

using contract::ContractGame;
using contract::kFrame;
using contract::kLongestOutOfReach;

TEST_P(PlaySceneContract, BuildsOnTopWithItsBannerCall) {
    ContractGame run(GetParam());
    ASSERT_NE(run.kit.get(), nullptr) << "the scene is not a kit scene";
    EXPECT_EQ(dynamic_cast<kit::StandIn*>(run.kit.get()), nullptr) << "still a stand-in";
    const bool playScene = GetParam().scene.back == contract::Back::AsksHost;
    EXPECT_EQ(run.game.stackDepth(), playScene ? 2u : 1u);
    EXPECT_EQ(run.game.hostCallCount(playScene ? "BannerShow_Header" : "BannerHide"), 1);
    EXPECT_TRUE(run.kit->touchListener != nullptr);
}

TEST_P(PlaySceneContract, BackKeyAlwaysAndBackButtonWhenTouchIsOnWork) {
    const contract::Back back = GetParam().scene.back;
    // Fresh visits, looked at after different lengths of play.
    for (const double played : {0.0, 2.0, 6.0}) {
        ContractGame run(GetParam());
        ASSERT_NE(run.kit.get(), nullptr);
        run.play(played);
        run.lift();
        if (!run.stillOnTop()) break;  // the scene handed over already
        const int before = run.game.hostCallCount("GoBack");
        eng::Sprite* button = run.kit->backButton;
        const bool buttonReady = button && run.kit->touchEnabled();
        run.game.pressBack();
        run.game.stepFrames(1);
        switch (back) {
            case contract::Back::AsksHost:
                EXPECT_EQ(run.game.hostCallCount("GoBack"), before + 1)
                    << "back key after " << played << " s";
                EXPECT_TRUE(run.stillOnTop());
                break;
            case contract::Back::EndsGame:
                EXPECT_TRUE(run.game.director().hasEnded()) << "back key after " << played << " s";
                continue;
            case contract::Back::OpensMainMenu:
                EXPECT_NE(run.game.runningLayer<MainMenu>(), nullptr)
                    << "back key after " << played << " s";
                continue;
        }
        if (!buttonReady) continue;
        eng::Vec2 view;
        ASSERT_TRUE(autoplay::visibleCentre(*button, view)) << "back button off screen";
        run.game.tap(view);
        run.game.stepFrames(1);
        EXPECT_EQ(run.game.hostCallCount("GoBack"), before + 2)
            << "back button after " << played << " s";
        EXPECT_TRUE(run.stillOnTop());
    }
}

TEST_P(PlaySceneContract, PoppedItLeavesNoLoopingSoundAndNoPendingHandOff) {
    const contract::Case& c = GetParam();
    ContractGame run(c);
    ASSERT_NE(run.kit.get(), nullptr);
    // Well into the story, where loops run and hand-offs are scheduled.
    const double played = c.scene.handOffWithin > 0 ? c.scene.handOffWithin / 2 : 8.0;
    run.play(played, [&] { return run.stillOnTop(); });
    run.lift();
    const bool wasOnTop = run.stillOnTop();
    run.game.director().popToRootScene();
    run.game.stepFrames(1);
    ASSERT_EQ(run.game.stackDepth(), 1u);
    const eng::Scene* root = run.topScene();

    std::set<unsigned> looping;
    for (const auto& event : run.game.audio().events()) {
        using Kind = eng::RecordingAudioPlayer::Kind;
        if (event.kind == Kind::EffectPlay && event.loop) looping.insert(event.id);
        if (event.kind == Kind::EffectStop) looping.erase(event.id);
        if (event.kind == Kind::EffectsStopAll) looping.clear();
    }
    EXPECT_TRUE(looping.empty()) << looping.size() << " looping sound(s) still playing";

    run.game.stepSeconds(30);
    EXPECT_EQ(run.game.stackDepth(), 1u) << "a hand-off ran after the scene was popped";
    // A root scene stays and may go on; the popped one must not switch any more.
    if (wasOnTop && run.openedDepth > 1) {
        EXPECT_EQ(run.topScene(), root) << "a hand-off ran after the scene was popped";
    }
}

TEST_P(PlaySceneContract, ThePlayerReachesTheHandOffWithTheGestureAlwaysInReach) {
    const contract::Case& c = GetParam();
    ContractGame run(c);
    ASSERT_NE(run.kit.get(), nullptr);
    double outOfReach = 0;
    double longest = 0;
    std::string worst;
    bool handedOver = false;
    const double seconds = c.scene.handOffWithin > 0 ? c.scene.handOffWithin : 20.0;
    run.play(seconds, [&] {
        if (!run.stillOnTop()) {
            handedOver = true;
            return false;
        }
        const kit::Gesture& gesture = run.kit->awaitedGesture();
        if (!run.kit->touchEnabled() || contract::withinReach(gesture)) {
            outOfReach = 0;
            return true;
        }
        outOfReach += kFrame;
        if (outOfReach > longest) {
            longest = outOfReach;
            worst = "gesture kind " + std::to_string(static_cast<int>(gesture.kind));
        }
        return true;
    });
    EXPECT_LE(longest, kLongestOutOfReach) << worst << " was out of reach for " << longest << " s";
    if (c.scene.handOffWithin > 0) {
        EXPECT_TRUE(handedOver) << "no hand-off within " << seconds << " s\n"
                                << run.playerLog.str();
        if (c.scene.back == contract::Back::AsksHost) {
            EXPECT_EQ(run.game.stackDepth(), run.openedDepth + 1)
                << "the hand-off pushes exactly one scene";
        }
    } else {
        EXPECT_TRUE(run.stillOnTop());
    }
}

TEST_P(PlaySceneContract, RandomTapsAndDragsNeverBreakItNorLeaveADeadEnd) {
    ContractGame run(GetParam());
    ASSERT_NE(run.kit.get(), nullptr);
    const eng::Size window = GetParam().window;
    std::mt19937 random(20261224);
    std::uniform_real_distribution<float> x(0, window.width);
    std::uniform_real_distribution<float> y(0, window.height);
    eng::EventDispatcher& events = run.game.director().eventDispatcher();
    for (int gesture = 0; gesture < 120 && run.stillOnTop(); ++gesture) {
        const int finger = 1 + static_cast<int>(random() % 2);
        eng::Vec2 at{x(random), y(random)};
        events.touchBegan(finger, at);
        const int moves = static_cast<int>(random() % 6);
        for (int m = 0; m < moves; ++m) {
            run.game.stepFrames(1);
            at = {x(random), y(random)};
            events.touchMoved(finger, at);
        }
        run.game.stepFrames(1);
        events.touchEnded(finger, at);
        run.game.stepFrames(static_cast<int>(random() % 3));
    }
    run.game.stepSeconds(3);
    EXPECT_GE(run.game.stackDepth(), 1u);

    // No dead end: whatever the storm left, the story can still be played on.
    const double handOffWithin = GetParam().scene.handOffWithin;
    if (handOffWithin <= 0 || !run.stillOnTop()) return;
    run.play(handOffWithin, [&] { return run.stillOnTop(); });
    EXPECT_FALSE(run.stillOnTop()) << "the story cannot go on after random input\n"
                                   << run.playerLog.str();
}

// While the scene animates and asks nothing of the child, taps anywhere on
// what it shows neither move the story on nor hold it back: the player's play
// publishes the same gestures at the same frames and hands off at the same frame.
TEST_P(PlaySceneContract, TapsWhileItAnimatesChangeNoStepAndSkipNothing) {
    // The menus' buttons stay live while they animate: the like button right
    // after play rates the game, the list's buttons open their games during
    // its first glide.
    if (GetParam().scene.back != contract::Back::AsksHost) GTEST_SKIP() << "a menu";
    // The drawing phone is free play with no story to skip: its pencils and
    // arrows answer at once, also while the pencils settle.
    if (GetParam().scene.handOffWithin <= 0) GTEST_SKIP() << "free play";
    const contract::PlayedStory plain = contract::playStory(GetParam(), false);
    const contract::PlayedStory tapped = contract::playStory(GetParam(), true);
    EXPECT_EQ(tapped.gestures, plain.gestures);
    EXPECT_EQ(tapped.handOffFrame, plain.handOffFrame);
}

// The two sorting scenes; each later play scene adds its own line beside its tests.
KITCHEN_PLAY_SCENE_CONTRACT(
    CollectTools, [] { SceneManager::OnCollectToolScreen(); }, 60);
KITCHEN_PLAY_SCENE_CONTRACT(
    MatchShadow, [] { SceneManager::OnMatchAndShadow(); }, 60);

// The two menus keep it with their own back rules: the main menu's back key
// ends the game, the level list's goes to the main menu.
INSTANTIATE_TEST_SUITE_P(MainMenu, PlaySceneContract,
                         ::testing::ValuesIn(contract::atThreeShapes(
                             {"MainMenu",
                              [] { SceneManager::ReplaceOrRun(&MainMenu::createScene); }, 10,
                              contract::Back::EndsGame})),
                         contract::caseName);
INSTANTIATE_TEST_SUITE_P(LevelScreen, PlaySceneContract,
                         ::testing::ValuesIn(contract::atThreeShapes(
                             {"LevelScreen",
                              [] { SceneManager::ReplaceOrRun(&LevelScreen::createScene); }, 20,
                              contract::Back::OpensMainMenu})),
                         contract::caseName);
