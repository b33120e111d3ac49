#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "scenes/common/StandInScene.h"
#include "host/autoplay/Player.h"
#include "tests/support/GameHarness.h"

namespace {

constexpr double kFrame = 1.0 / 60;

// Plays a stand-in by tapping its back button once, then is done.
class TapBack : public autoplay::SceneSolver {
public:
    bool play(eng::Layer& layer, autoplay::Finger& finger) override {
        if (tapped) return false;
        auto& scene = dynamic_cast<StandIn&>(layer);
        finger.tap(testing_support::HeadlessApp::viewOf(scene.backButton));
        tapped = true;
        return true;
    }
    bool tapped = false;
};

// Hands over to the next scene by itself, as a finished scene does.
class HandOver : public autoplay::SceneSolver {
public:
    bool play(eng::Layer&, autoplay::Finger& finger) override {
        finger.wait(0.5);
        eng::Director::instance().pushScene(StandIn::createScene("SecondScene"));
        return false;
    }
};

struct Autoplay : ::testing::Test {
    // Runs frames as the program does: player, then due input, then the frame.
    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            const double now = static_cast<double>(game.director().getFrameCount()) * kFrame;
            player->update(now);
            input.deliverDue(now, kFrame, deliverInput);
            game.stepFrames(1);
        }
    }
    std::vector<std::string> printed() {
        std::vector<std::string> lines;
        std::istringstream in(out.str());
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    testing_support::GameHarness game;
    InputQueue input;
    std::ostringstream out;
    std::optional<autoplay::Player> player;
};

TEST_F(Autoplay, FollowsTheHandOffsAndStopsAtASceneWithoutSolver) {
    autoplay::registerSolver("FirstScene", [] { return std::make_unique<HandOver>(); });
    game.start(StandIn::createScene("LevelScreen"));
    player.emplace(input, kFrame, out);
    game.director().pushScene(StandIn::createScene("FirstScene"));
    frames(10);
    EXPECT_EQ(printed(), (std::vector<std::string>{
                             "autoplay: frame 2: FirstScene", "autoplay: frame 3: SecondScene",
                             "autoplay: stopped: no solver for SecondScene yet"}));
    EXPECT_TRUE(player->finished());
}

TEST_F(Autoplay, TapsLikeAFingerAndEndsWhenNoSceneFollows) {
    autoplay::registerSolver("LastScene", [] { return std::make_unique<TapBack>(); });
    game.start(StandIn::createScene("LevelScreen"));
    player.emplace(input, kFrame, out);
    game.director().pushScene(StandIn::createScene("LastScene"));
    game.host().calls.clear();
    frames(5);
    EXPECT_EQ(game.hostCalls(), std::vector<std::string>{"GoBack"}) << "the tap did not land";
    frames(static_cast<int>(autoplay::Player::kHandOffWait / kFrame) - 10);
    EXPECT_FALSE(player->finished());
    frames(20);
    EXPECT_TRUE(player->finished());
    EXPECT_EQ(printed().back(), "autoplay: stopped: the story ends at LastScene");
}

}  // namespace
