/*
 * Checks when a node's scheduled callbacks run, by logging the frame number of each call while a
 * scene is stepped frame by frame. The expected lists pin down timing, changes made from inside a
 * callback, nodes outside the running scene, and removal of a node by its own callback.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/nodes/Scene.h"
#include "tests/engine/Counted.h"
#include "tests/engine/RunningNodeTest.h"
#include "tests/support/HeadlessApp.h"

using namespace eng;
using engine_test::CountedNode;
using testing_support::HeadlessApp;

namespace {

constexpr double k60fps = HeadlessApp::kFrame;

class SchedulerTest : public engine_test::RunningNodeTest<Node> {
protected:
    // Holds a reference to the vector, which must therefore outlive the timer. The frame number is
    // read at call time, not when the callback is made.
    std::function<void(float)> logTo(std::vector<int>& calls) {
        return [this, &calls](float) { calls.push_back(frame_); };
    }
};

TEST_F(SchedulerTest, CallsFollowIntervalRepeatAndDelay) {
    struct Case {
        const char* name;
        float interval;
        unsigned repeat;
        float delay;
        double dt;
        int frames;
        std::vector<int> calledOn;
    };
    // Time left over carries into the next interval: with 0.3 s frames, calls due at 0.5, 1.0, 1.5
    // and 2.0 s land in frames 2, 4, 5 and 7. A frame longer than the interval makes several
    // calls, and a delay stands in for the first interval.
    const Case cases[] = {
        {"every frame", 0, Node::kRepeatForever, 0, k60fps, 4, {1, 2, 3, 4}},
        {"every half second", 0.5f, Node::kRepeatForever, 0, k60fps, 100, {30, 60, 90}},
        {"twice", 0.5f, 2, 0, k60fps, 100, {30, 60}},
        {"once after a delay", 0, 1, 0.2f, k60fps, 30, {12}},
        {"delay then interval", 0.5f, Node::kRepeatForever, 1, k60fps, 130, {60, 90, 120}},
        {"delay then every frame", 0, Node::kRepeatForever, 0.5f, k60fps, 33, {30, 31, 32, 33}},
        {"interval across uneven frames", 0.5f, Node::kRepeatForever, 0, 0.3, 7, {2, 4, 5, 7}},
        {"interval shorter than a frame", 0.1f, Node::kRepeatForever, 0, 0.25, 2, {1, 1, 2, 2, 2}},
    };
    for (const Case& c : cases) {
        std::vector<int> calls;
        frame_ = 0;
        node_->schedule(logTo(calls), "tick", c.interval, c.repeat, c.delay);
        run(c.frames, c.dt);
        EXPECT_EQ(calls, c.calledOn) << c.name;
        // The next case reuses the key and this vector goes out of scope, so the timer has to go
        // first.
        node_->unschedule("tick");
    }
}

TEST_F(SchedulerTest, CallBackMayUnscheduleOrReplaceItselfOrOthers) {
    std::vector<int> selfEnding, replaced, victim;
    node_->schedule(
        [&](float) {
            selfEnding.push_back(frame_);
            if (selfEnding.size() == 2) node_->unschedule("self");
        },
        "self");
    node_->schedule(
        [&](float) {
            // Logged before the swap, so the list holds frame 1 from this callback and frame 31,
            // 30 frames later, from its replacement.
            replaced.push_back(frame_);
            // The new timer counts from the next frame: every half second.
            if (replaced.size() == 1) node_->schedule(logTo(replaced), "replace", 0.5f);
        },
        "replace");
    node_->schedule(
        [&](float) {
            if (frame_ == 3) node_->unschedule("victim");
        },
        "killer");
    node_->schedule(logTo(victim), "victim");  // after the killer in line
    run(40);
    EXPECT_EQ(selfEnding, (std::vector<int>{1, 2}));
    EXPECT_FALSE(node_->isScheduled("self"));
    EXPECT_EQ(replaced, (std::vector<int>{1, 31}));
    EXPECT_EQ(victim, (std::vector<int>{1, 2}));
}

TEST_F(SchedulerTest, NodesOutsideTheRunningSceneAreNotCalledUntilTheyRun) {
    std::vector<int> calls;
    Node* loose = Node::create();
    // 0.05 s is three frames. Had the five frames outside the scene counted, the first call would
    // come in frame 6 instead of 8.
    loose->schedule(logTo(calls), "tick", 0.05f);
    run(5);
    EXPECT_TRUE(calls.empty());
    scene_->addChild(loose);
    run(3);
    EXPECT_EQ(calls, (std::vector<int>{8})) << "no time counts while the node is out of the scene";
}

TEST_F(SchedulerTest, RemovalUnschedulesAndFreesTheNode) {
    int calls = 0;
    Node* node = CountedNode::create();
    scene_->addChild(node);
    node->schedule(
        [&](float) {
            // The node leaves the scene while its own callback is running. The remaining three
            // frames must add no call, and the count of live nodes shows that nothing still holds
            // it.
            if (++calls == 3) node->removeFromParent();
        },
        "tick");
    run(6);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(CountedNode::alive, 0);
}

}  // namespace
