/*
 * Runs the desktop host under a real scene stack and checks what each host call does to it. A call
 * through InterfaceJNI is noted in calls at once, but its effect is queued in the host and appears
 * only when frames() runs the queue. Going back pops the play scene, while rating and more games
 * first put a ParentalGate over the running scene. What passing the gate opens is observed through
 * the Info log, so those tests create a WarningLog before calling.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "app/InterfaceJNI.h"
#include "engine/base/Log.h"
#include "host/DesktopHost.h"
#include "host/ParentalGate.h"
#include "scenes/common/SceneNames.h"
#include "scenes/common/StandInScene.h"
#include "tests/support/GameHarness.h"
#include "tests/support/WarningLog.h"

namespace {

// The game on the desktop host, two scenes deep: the level list and a play scene.
class Desktop : public ::testing::Test {
protected:
    void SetUp() override {
        // Installed before the game starts, so host calls made while the scenes open already come
        // here; the clear at the end drops them, and tests count from an empty list.
        eng::setVirtualMachine(&host);
        host.onCall = [this](const std::string& method) { calls.push_back(method); };
        game.start(kit::StandIn::createScene("LevelScreen"),
                   kit::StandIn::createScene("PlayScene"));
        calls.clear();
    }
    // Frames as the program's loop runs them: queued host work first.
    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            host.runQueued();
            game.stepFrames(1);
        }
    }
    ParentalGate* gate() {
        // The gate is a direct child of the running scene, so null means that no gate is showing
        // there.
        for (eng::Node* child : game.runningScene()->getChildren())
            if (auto* found = dynamic_cast<ParentalGate*>(child)) return found;
        return nullptr;
    }
    eng::Vec2 viewPoint(eng::Vec2 gl) { return game.director().convertToUI(gl); }

    // Being declared before game, the host is destroyed after it.
    DesktopHost host;  // takes the place of the harness's recording host
    testing_support::GameHarness game;
    std::vector<std::string> calls;
};

TEST_F(Desktop, HasTheSevenNoArgumentMethodsOnTheHostClassOnly) {
    eng::VirtualMachine::Env env = host.currentThreadEnv();
    ASSERT_NE(env, nullptr);
    EXPECT_EQ(host.findClass(env, "org/example/Other"), nullptr);
    eng::VirtualMachine::Class activity = host.findClass(env, AppActivityClassName);
    ASSERT_NE(activity, nullptr);
    for (const char* method : {"BannerShow_Header", "BannerHide", "IntertialCall", "GoBack",
                               "RateGame", "MoreGame", "ImagePermission"}) {
        EXPECT_NE(host.findStaticMethod(env, activity, method, "()V"), nullptr) << method;
        EXPECT_EQ(host.findStaticMethod(env, activity, method, "(I)V"), nullptr) << method;
    }
    EXPECT_EQ(host.findStaticMethod(env, activity, "myCppFunction", "()V"), nullptr);
}

TEST_F(Desktop, GoBackReturnsToTheLevelListAtTheStartOfTheNextFrame) {
    eng::Scene* levelList = game.director().getSceneAt(0);
    InterfaceJNI::GoBack();
    // The request is only queued so far: the depth stays 2 until frames(1) runs the queue.
    EXPECT_EQ(game.stackDepth(), 2u) << "the host answered before the frame ended";
    frames(1);
    EXPECT_EQ(game.stackDepth(), 1u);
    EXPECT_EQ(game.runningScene(), levelList);
    EXPECT_EQ(calls.back(), "GoBack");
}

TEST_F(Desktop, AThreadCallingTheHostIsAttachedForTheCallAndItsWorkRunsOnTheMainThread) {
    std::thread worker([this] {
        EXPECT_EQ(host.currentThreadEnv(), nullptr);
        InterfaceJNI::GoBack();
        EXPECT_EQ(host.currentThreadEnv(), nullptr) << "still attached after the call";
    });
    // Joining first means the request is already queued and the stack is read with no other thread
    // running. The depth is still 2, which shows the worker did not pop the scene itself.
    worker.join();
    EXPECT_EQ(game.stackDepth(), 2u);
    frames(1);
    EXPECT_EQ(game.stackDepth(), 1u);
}

TEST_F(Desktop, RatingOpensNothingUntilAGrownUpHoldsTheGateForThreeSeconds) {
    const testing_support::WarningLog log;
    InterfaceJNI::RateGame();
    frames(1);
    ParentalGate* shown = gate();
    ASSERT_NE(shown, nullptr);
    auto* scene = game.runningLayer<kit::StandIn>();
    ASSERT_NE(scene, nullptr);

    // A child's tap on the back button does not reach the scene below.
    calls.clear();
    game.tap(game.viewOf(scene->backButton));
    EXPECT_TRUE(calls.empty());

    const eng::Vec2 hold = viewPoint({shown->holdArea().midX(), shown->holdArea().midY()});
    game.press(hold);
    // At 60 frames a second this stops half a second short of the three that the gate wants.
    frames(150);  // 2.5 s
    game.release(hold);
    // Two more seconds with the finger up: if the hold went on counting after release, it would
    // reach 4.5 s and pass the gate.
    frames(120);
    EXPECT_EQ(gate(), shown) << "a short hold passed the gate";
    EXPECT_TRUE(log.messages(eng::log::Level::Info).empty());

    game.press(hold);
    // 185 frames are about 3.08 s, just over the limit. The gate closes while the finger is still
    // down, so the release comes after it has gone.
    frames(185);
    EXPECT_EQ(gate(), nullptr);
    game.release(hold);
    const std::vector<std::string> opened = log.messages(eng::log::Level::Info);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_NE(opened[0].find("rating"), std::string::npos);
}

TEST_F(Desktop, MoreGamesCanBeCancelledAndOpensNothing) {
    const testing_support::WarningLog log;
    InterfaceJNI::MoreGame();
    frames(1);
    ParentalGate* shown = gate();
    ASSERT_NE(shown, nullptr);
    game.tap(viewPoint({shown->cancelArea().midX(), shown->cancelArea().midY()}));
    frames(1);
    EXPECT_EQ(gate(), nullptr);
    // Over three seconds, longer than a full hold, so an opening that was merely delayed would
    // show up in the log.
    frames(200);
    EXPECT_TRUE(log.messages(eng::log::Level::Info).empty());
    // The scene hears touches again.
    calls.clear();
    game.tap(game.viewOf(game.runningLayer<kit::StandIn>()->backButton));
    EXPECT_EQ(calls, std::vector<std::string>{"GoBack"});
}

TEST_F(Desktop, TheBackKeyClosesTheGateWithoutGoingBack) {
    InterfaceJNI::RateGame();
    frames(1);
    ASSERT_NE(gate(), nullptr);
    calls.clear();
    game.pressBack();
    frames(1);
    EXPECT_EQ(gate(), nullptr);
    EXPECT_TRUE(calls.empty()) << "the scene below heard the key too";
    EXPECT_EQ(game.stackDepth(), 2u);
    // Without the gate the back key goes back again.
    game.pressBack();
    // No frame is needed here, because onCall records the method when it is called; only the
    // return to the level list waits for the queue.
    EXPECT_EQ(calls, std::vector<std::string>{"GoBack"});
}

TEST_F(Desktop, BannersInterstitialsAndPermissionsChangeNothingOnScreen) {
    const std::size_t children = game.runningScene()->getChildren().size();
    InterfaceJNI::BannerShow_Header();
    InterfaceJNI::BannerHide();
    InterfaceJNI::IntertialCall();
    InterfaceJNI::ImagePermission();
    frames(2);
    EXPECT_EQ(game.runningScene()->getChildren().size(), children);
    EXPECT_EQ(game.stackDepth(), 2u);
    // All four calls did reach the host, so the unchanged scene is not simply the result of calls
    // that got lost.
    EXPECT_EQ(calls.size(), 4u);
}

}  // namespace
