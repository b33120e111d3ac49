#include <gtest/gtest.h>

#include <vector>

#include "app/InterfaceJNI.h"
#include "host/DesktopHost.h"
#include "host/ParentalGate.h"
#include "scenes/common/StandInScene.h"
#include "tests/support/GameHarness.h"

namespace {

// The gate the desktop host lays over the game before rating or more games,
// with the level list and a play scene on the stack.
class Gates : public ::testing::Test {
protected:
    void SetUp() override {
        eng::setVirtualMachine(&host);
        game.start(kit::StandIn::createScene("LevelScreen"),
                   kit::StandIn::createScene("PlayScene"));
    }
    // A frame as the program's loop runs it: queued host work first.
    void frame() {
        host.runQueued();
        game.stepFrames(1);
    }
    static std::vector<ParentalGate*> gatesIn(eng::Scene* scene) {
        std::vector<ParentalGate*> gates;
        for (eng::Node* child : scene->getChildren())
            if (auto* gate = dynamic_cast<ParentalGate*>(child)) gates.push_back(gate);
        return gates;
    }

    DesktopHost host;  // takes the place of the harness's recording host
    testing_support::GameHarness game;
};

// A window that falls behind runs several steps of a child's taps before the
// host works once: their calls must not stack gates that one Cancel cannot clear.
TEST_F(Gates, CallsWhileAGateIsOpenOpenNoOther) {
    for (int tap = 0; tap < 3; ++tap) InterfaceJNI::RateGame();
    InterfaceJNI::MoreGame();
    frame();
    InterfaceJNI::RateGame();
    frame();
    const std::vector<ParentalGate*> open = gatesIn(game.runningScene());
    ASSERT_EQ(open.size(), 1u);

    const eng::Rect cancel = open.front()->cancelArea();
    game.tap(game.director().convertToUI({cancel.midX(), cancel.midY()}));
    frame();
    EXPECT_TRUE(gatesIn(game.runningScene()).empty());
    InterfaceJNI::MoreGame();
    frame();
    EXPECT_EQ(gatesIn(game.runningScene()).size(), 1u) << "a closed gate blocks the next";
}

// A gate left on a scene that another covered since makes way for the one
// asked for on top, so a grown-up is never left without one.
TEST_F(Gates, AGateOnACoveredSceneMakesWayForTheNewOne) {
    InterfaceJNI::RateGame();
    frame();
    eng::Scene* covered = game.runningScene();
    ASSERT_EQ(gatesIn(covered).size(), 1u);
    game.director().pushScene(kit::StandIn::createScene("OtherScene"));
    game.stepFrames(1);
    InterfaceJNI::MoreGame();
    frame();
    EXPECT_EQ(gatesIn(game.runningScene()).size(), 1u);
    EXPECT_TRUE(gatesIn(covered).empty());
}

}  // namespace
