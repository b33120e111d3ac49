#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/events/Touch.h"
#include "host/autoplay/GesturePlayer.h"
#include "host/autoplay/Player.h"
#include "scenes/common/SceneKit.h"
#include "scenes/common/StandInScene.h"
#include "tests/support/GameHarness.h"
#include "tests/support/ProgramFrame.h"

// At global scope, so that the player prints its plain class name.
// A scene that publishes one gesture: a tap on its button, which hands over
// to `next` (or, without one, only counts the tap and publishes nothing more).
class OneTapScene : public kit::SceneKit {
public:
    static OneTapScene* create() { return createLayer<OneTapScene>(); }
    bool build() override {
        button = addSprite(this, "bt_EXT.png", stretched({320, 568}));
        awaitGesture(kit::Gesture::tap(button));
        return true;
    }
    void onTouchesBegan(const std::vector<eng::Touch*>& touches) override {
        if (!button->getBoundingBox().containsPoint(layerPointOf(touches))) return;
        ++taps;
        if (next.empty()) {
            awaitGesture(kit::Gesture::none());
            return;
        }
        handOff([this] { eng::Director::instance().pushScene(kit::StandIn::createScene(next)); });
    }
    eng::Sprite* button = nullptr;
    std::string next;
    int taps = 0;
};

namespace {

constexpr double kFrame = 1.0 / 60;

struct Autoplay : ::testing::Test {
    // Runs frames as the program does: player, then due input, then the frame.
    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            testing_support::programFrame(game, input, player);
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
    game.start(kit::StandIn::createScene("LevelScreen"));
    player.emplace(input, kFrame, out);
    OneTapScene* first = OneTapScene::create();
    first->next = "SecondScene";
    eng::Scene* scene = eng::Scene::create();
    scene->addChild(first);
    game.director().pushScene(scene);
    frames(10);
    EXPECT_EQ(first->taps, 1);
    ASSERT_EQ(printed().size(), 3u);
    EXPECT_EQ(printed()[0], "autoplay: frame 2: OneTapScene");
    EXPECT_EQ(printed()[2], "autoplay: stopped: no solver for SecondScene yet");
    EXPECT_TRUE(player->finished());
}

TEST_F(Autoplay, TapsLikeAFingerAndEndsWhenNoSceneFollows) {
    game.start(kit::StandIn::createScene("LevelScreen"));
    player.emplace(input, kFrame, out);
    game.director().pushScene(kit::SceneKit::createSceneWith<OneTapScene>());
    frames(5);
    auto* scene = game.runningLayer<OneTapScene>();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->taps, 1) << "the tap did not land";
    // Nothing published and no hand-off: the player gives the scene its
    // time, then says the story ends there.
    frames(autoplay::GesturePlayer::kMaxIdleFrames +
           static_cast<int>(autoplay::Player::kHandOffWait / kFrame) - 60);
    EXPECT_FALSE(player->finished());
    frames(120);
    EXPECT_TRUE(player->finished());
    EXPECT_EQ(scene->taps, 1);
    EXPECT_EQ(printed().back(), "autoplay: stopped: the story ends at OneTapScene");
}

}  // namespace
