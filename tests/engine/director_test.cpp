/*
 * Checks the scene stack and the frame loop around it. A switch changes the stack at the call, but
 * the running scene follows at the next frame, so the tests step the app after a switch before
 * they look at what runs or what was freed. Live counts of scenes and nodes show that popped,
 * replaced and refused scenes are let go. Other tests cover pausing below the top scene, stopping
 * and ending the loop, and a full reset.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/actions/Intervals.h"
#include "engine/events/EventListener.h"
#include "engine/nodes/Scene.h"
#include "tests/engine/Counted.h"
#include "tests/support/HeadlessApp.h"

using namespace eng;
using engine_test::CountedNode;
using engine_test::CountedScene;
using testing_support::HeadlessApp;

namespace {

class DirectorTest : public ::testing::Test {
protected:
    DirectorTest() {
        // The scene comes from the autorelease pool, so the director has to take it before the
        // frame ends; the step then makes it the running scene.
        root_ = CountedScene::create();
        director().runWithScene(root_);
        app_.stepFrames(1);
    }
    Director& director() { return app_.director(); }

    HeadlessApp app_;
    // A plain pointer that owns nothing: it is valid only while the director keeps the scene.
    Scene* root_ = nullptr;
};

// Taps that land in one frame must not stack several scenes: the first switch
// takes effect, later ones in the same frame are refused (and their scenes go).
TEST_F(DirectorTest, OnlyTheFirstSwitchOfAFrameTakesEffect) {
    struct Case {
        const char* name;
        void (*first)(Director&);
    };
    const Case cases[] = {
        {"push", [](Director& d) { d.pushScene(CountedScene::create()); }},
        {"replace", [](Director& d) { d.replaceScene(CountedScene::create()); }},
        {"pop", [](Director& d) { d.popScene(); }},
        {"pop to root", [](Director& d) { d.popToRootScene(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Brings the stack back to the root, then to depth 2, so that each case has a scene to
        // pop.
        director().popToRootScene();
        app_.stepFrames(1);
        director().pushScene(Scene::create());
        app_.stepFrames(1);
        ASSERT_EQ(director().getStackDepth(), 2u);
        const int scenesBefore = CountedScene::alive;

        c.first(director());
        // The depth is now 3 after a push, 2 after a replace and 1 after either pop, and the later
        // calls must leave it so.
        const std::size_t depth = director().getStackDepth();
        Scene* const top = director().getSceneAt(depth - 1);
        for (int tap = 0; tap < 3; ++tap) director().pushScene(CountedScene::create());
        director().replaceScene(CountedScene::create());
        // After the pop cases just the root is left, and popping that would end the program, so
        // this refusal matters most there.
        director().popScene();
        director().popToRootScene();
        EXPECT_EQ(director().getStackDepth(), depth);
        EXPECT_EQ(director().getSceneAt(depth - 1), top);

        app_.stepFrames(1);
        EXPECT_EQ(director().getRunningScene(), top);
        EXPECT_LE(CountedScene::alive, scenesBefore + 1) << "refused scenes are released";
        director().pushScene(Scene::create());
        EXPECT_EQ(director().getStackDepth(), depth + 1) << "the next frame switches again";
        // Lets the switch take effect, or the next case's popToRootScene would be refused.
        app_.stepFrames(1);
    }
}

TEST_F(DirectorTest, ReplacedScenesAreReleasedWithTheirNodes) {
    root_->addChild(CountedNode::create());
    // Takes away the pool's reference, which leaves the child to its parent alone.
    app_.stepFrames(1);
    Scene* next = CountedScene::create();
    director().replaceScene(next);
    EXPECT_EQ(director().getStackDepth(), 1u);
    EXPECT_EQ(director().getSceneAt(0), next);
    app_.stepFrames(1);
    EXPECT_EQ(director().getRunningScene(), next);
    EXPECT_EQ(CountedScene::alive, 1);
    EXPECT_EQ(CountedNode::alive, 0);
}

TEST_F(DirectorTest, PopToRootReleasesEveryPoppedSceneAndResumesTheRoot) {
    for (int i = 0; i < 3; ++i) {
        Scene* scene = CountedScene::create();
        scene->addChild(CountedNode::create());
        director().pushScene(scene);
        // One push a frame, because a second one in the same frame would be refused.
        app_.stepFrames(1);
    }
    ASSERT_EQ(CountedScene::alive, 4);

    director().popToRootScene();
    EXPECT_EQ(director().getStackDepth(), 1u);
    app_.stepFrames(1);
    EXPECT_EQ(director().getRunningScene(), root_);
    EXPECT_TRUE(root_->isRunning());
    EXPECT_EQ(CountedScene::alive, 1);
    EXPECT_EQ(CountedNode::alive, 0);
}

TEST_F(DirectorTest, SceneBelowTheTopIsPausedUntilItIsOnTopAgain) {
    Node* node = Node::create();
    root_->addChild(node);
    node->runAction(MoveBy::create(1.0, {60, 0}));
    int ticks = 0, touches = 0, keys = 0;
    node->schedule([&](float) { ++ticks; }, "tick");
    auto* touch = TouchesListener::create();
    touch->onTouchesBegan = [&](const std::vector<Touch*>&) { ++touches; };
    director().eventDispatcher().addListener(touch, node);
    auto* key = KeyListener::create();
    key->onKeyReleased = [&](int) { ++keys; };
    director().eventDispatcher().addListener(key, node);
    app_.stepFrames(30);
    // The move covers 60 units in one second, so 30 after 30 frames means a step of 1/60 second.
    ASSERT_FLOAT_EQ(node->getPositionX(), 30);

    director().pushScene(Scene::create());
    app_.stepFrames(30);
    app_.tap({10, 10});
    app_.pressBack();
    EXPECT_FLOAT_EQ(node->getPositionX(), 30);
    EXPECT_EQ(ticks, 30);
    EXPECT_EQ(touches, 0);
    EXPECT_EQ(keys, 0);

    director().popScene();
    app_.stepFrames(30);
    app_.tap({10, 10});
    app_.pressBack();
    EXPECT_EQ(node->getPositionX(), 60) << "the move goes on where it stopped and ends exactly";
    EXPECT_EQ(ticks, 61);
    EXPECT_EQ(touches, 1);
    EXPECT_EQ(keys, 1);
}

TEST_F(DirectorTest, EndAndStoppedAnimationSkipFrames) {
    Node* node = Node::create();
    root_->addChild(node);
    node->runAction(MoveBy::create(1.0, {60, 0}));
    app_.stepFrames(10);

    director().stopAnimation();
    app_.stepFrames(10);
    EXPECT_FLOAT_EQ(node->getPositionX(), 10);
    director().startAnimation();
    app_.stepFrames(10);
    // The ten skipped frames do not count as elapsed time: the move resumes at 10 and reaches 20,
    // not 30.
    EXPECT_FLOAT_EQ(node->getPositionX(), 20);

    director().popScene();  // popping the last scene ends the program
    EXPECT_TRUE(director().hasEnded());
    const uint64_t frames = director().getFrameCount();
    app_.stepFrames(10);
    EXPECT_EQ(director().getFrameCount(), frames);
    EXPECT_FLOAT_EQ(node->getPositionX(), 20);
}

TEST(DirectorWindow, ViewPointsFlipIntoGlPointsAndScenesFillTheWindow) {
    HeadlessApp app({320, 480});
    // y is measured from the opposite edge: 480 - 30 = 450, and the same subtraction takes it
    // back.
    EXPECT_EQ(app.director().convertToGL({10, 30}), Vec2(10, 450));
    EXPECT_EQ(app.director().convertToUI({10, 450}), Vec2(10, 30));
    EXPECT_EQ(Scene::create()->getContentSize(), Size(320, 480));
    EXPECT_EQ(Layer::create()->getContentSize(), Size(320, 480));
}

TEST_F(DirectorTest, ResetReleasesEveryScenesNodesActionsSchedulesAndListeners) {
    const auto populate = [](Scene* scene) {
        Node* node = CountedNode::create();
        scene->addChild(node);
        node->runAction(MoveBy::create(5.0, {1, 1}));
        node->schedule([](float) {}, "tick");
        auto* listener = TouchesListener::create();
        listener->onTouchesBegan = [node](const std::vector<Touch*>&) { node->setVisible(false); };
        Director::instance().eventDispatcher().addListener(listener, node);
        Node* loose = CountedNode::create();  // not in any tree, but animated
        // Once the frame ends, the running action is what keeps this node alive; the count of 4
        // below, two nodes for each scene, depends on it.
        loose->runAction(MoveBy::create(5.0, {1, 1}));
    };
    populate(root_);
    Scene* top = CountedScene::create();
    populate(top);
    director().pushScene(top);
    app_.stepFrames(3);
    ASSERT_EQ(CountedNode::alive, 4);

    director().reset();
    // No frame is stepped before these counts, so reset itself has to release everything. The
    // root_ pointer must not be used from here on.
    EXPECT_EQ(CountedScene::alive, 0);
    EXPECT_EQ(CountedNode::alive, 0);
    EXPECT_EQ(director().getStackDepth(), 0u);
    EXPECT_EQ(director().eventDispatcher().listenerCount(), 0u);
}

}  // namespace
