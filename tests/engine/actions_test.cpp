/*
 * Runs actions on nodes of a headless scene, steps the frames by hand, and checks what the actions
 * did and on which frame. The counter frame_ is raised by run() before it draws, and the call
 * backs built by mark() log that number, so timing becomes a plain list to compare. The larger
 * tests loop over a table of cases that build an action, step it and check the node or the log.
 * Expected frames follow from the duration divided by the frame time, with time left over in one
 * part passed on to the next.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/actions/Compound.h"
#include "engine/actions/Instants.h"
#include "engine/actions/Intervals.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Texture.h"
#include "tests/engine/Counted.h"
#include "tests/engine/RunningNodeTest.h"
#include "tests/support/HeadlessApp.h"

using namespace eng;
using engine_test::CountedNode;
using testing_support::HeadlessApp;

namespace {

constexpr double k60fps = HeadlessApp::kFrame;

// The fixture's own node_ is a CountedNode too, so CountedNode::alive is 1 when a test has no
// other counted node left.
class ActionTest : public engine_test::RunningNodeTest<CountedNode> {
protected:
    // A call back that writes down the frame it runs on.
    CallFunc* mark(std::vector<int>& log) {
        // The frame is read when the call back runs, not when it is built. The log is held by
        // reference, so it must outlive the action; tests with a log per case stop the action or
        // remove its node before the log goes.
        return CallFunc::create([this, &log] { log.push_back(frame_); });
    }
};

// --- timing ---------------------------------------------------------------------------------

struct CallTiming {
    const char* name;
    double dt;
    int frames;
    // A frame is listed once for each call made on it, so {1, 1, 1} means three calls on frame 1.
    std::vector<int> calledOn;
    // Takes a maker instead of a finished call back, so that one case can place several separate
    // marks that all write to the same log.
    std::function<Action*(const std::function<CallFunc*()>& mark)> build;
};

// A wait is over on the first frame whose total time reaches its length: 1 s at 60 fps gives frame
// 60. Actions that take no time run on frame 1, the first frame after runAction.
TEST_F(ActionTest, CallBacksRunOnTheDocumentedFrames) {
    const CallTiming cases[] = {
        {"wait 1 s then call at 60 fps",
         k60fps,
         70,
         {60},
         [](auto mark) {
             return Sequence::create({DelayTime::create(1.0), mark()});
         }},
        {"sequence of only a call back",
         k60fps,
         3,
         {1},
         [](auto mark) { return Sequence::create({mark()}); }},
        {"bare call back", k60fps, 3, {1}, [](auto mark) { return mark(); }},
        {"two half-second waits",
         k60fps,
         70,
         {60},
         [](auto mark) {
             // The two waits add up with nothing lost at the seam: 30 frames and 30 frames put the
             // call on 60, as with a single wait of 1 s.
             return Sequence::create({DelayTime::create(0.5), DelayTime::create(0.5), mark()});
         }},
        {"zero wait",
         k60fps,
         3,
         {1},
         [](auto mark) {
             return Sequence::create({DelayTime::create(0), mark()});
         }},
        {"leftover carries into the next wait",
         0.3,
         6,
         {2, 3},
         [](auto mark) {
             // With frames of 0.3 s the first wait ends at 0.4 s, seen on frame 2 (0.6 s). The 0.2
             // s left over counts for the second wait, which ends at 0.8 s, seen on frame 3 (0.9
             // s). If the leftover were dropped, the second call would come on frame 4.
             return Sequence::create(
                 {DelayTime::create(0.4), mark(), DelayTime::create(0.4), mark()});
         }},
        {"spawn ends with the longest",
         0.1,
         8,
         {1, 5},
         [](auto mark) {
             // The mark inside the spawn runs on frame 1 beside the waits. The one after it must
             // wait for the longer delay, 0.45 s, which frames of 0.1 s reach on frame 5.
             return Sequence::create(
                 {Spawn::create({DelayTime::create(0.2), DelayTime::create(0.45), mark()}),
                  mark()});
         }},
        {"repeat counts its rounds",
         0.1,
         12,
         {3, 5, 8},
         [](auto mark) {
             // Rounds end at 0.25, 0.5 and 0.75 s, so on frames 3, 5 and 8. Starting each round
             // afresh on a frame boundary would give 3, 6 and 9 instead.
             return Repeat::create(Sequence::create({DelayTime::create(0.25), mark()}), 3);
         }},
        {"repeat of a call back runs every round at once",
         k60fps,
         3,
         {1, 1, 1},
         [](auto mark) { return Repeat::create(mark(), 3); }},
        {"repeat forever of a call back runs once a frame",
         k60fps,
         4,
         {1, 2, 3, 4},
         [](auto mark) { return RepeatForever::create(mark()); }},
        {"repeat forever of zero-time calls",
         k60fps,
         2,
         {1, 1, 2, 2},
         [](auto mark) {
             // A round that takes no time must still end the frame's work after one pass.
             // Otherwise an endless repeat would never return from its first step.
             return RepeatForever::create(Sequence::create({mark(), mark()}));
         }},
        {"repeat forever carries leftover",
         0.1,
         10,
         {3, 5, 8, 10},
         [](auto mark) {
             // The fourth round ends at 1.0 s, on frame 10: the leftover keeps adding up over the
             // rounds, so an endless repeat does not drift.
             return RepeatForever::create(Sequence::create({DelayTime::create(0.25), mark()}));
         }},
        {"easing keeps the duration",
         k60fps,
         40,
         {30},
         [](auto mark) {
             // The curve bends the progress within the move, not its length: 0.5 s is still 30
             // frames before the mark.
             return Sequence::create({ease::out(MoveBy::create(0.5, {10, 0}), 2), mark()});
         }},
    };
    for (const CallTiming& c : cases) {
        std::vector<int> calls;
        // Each case counts its frames from 1 again, since the fixture's counter runs on through
        // the whole test.
        frame_ = 0;
        node_->runAction(c.build([&] { return mark(calls); }));
        EXPECT_TRUE(calls.empty()) << c.name << ": running an action must not call at once";
        run(c.frames, c.dt);
        EXPECT_EQ(calls, c.calledOn) << c.name;
        // The endless cases would otherwise go on into the next case and write to a log that no
        // longer exists.
        node_->stopAllActions();
    }
}

// Frames of 0.3 s do not line up with moves of 0.5 s. On frame 2 (0.6 s) the first move is
// complete at x = 100 and the remaining 0.1 s has already carried the second to y = 20. Frame 4
// (1.2 s) is past the end, and frame 5 shows that nothing moves further.
TEST_F(ActionTest, LeftoverTimeCarriesFromOneMoveIntoTheNext) {
    node_->runAction(
        Sequence::create({MoveBy::create(0.5, {100, 0}), MoveBy::create(0.5, {0, 100})}));
    const std::vector<Vec2> expected{{60, 0}, {100, 20}, {100, 80}, {100, 100}, {100, 100}};
    for (const Vec2& position : expected) {
        run(1, 0.3);
        EXPECT_NEAR(node_->getPositionX(), position.x, 1e-3) << "frame " << frame_;
        EXPECT_NEAR(node_->getPositionY(), position.y, 1e-3) << "frame " << frame_;
    }
}

// Relative actions must take their starting value on their first step, not when they are created
// or handed to the node. Both position changes below come before the affected move starts, so the
// move has to add to the new position.
TEST_F(ActionTest, RelativeActionsReadTheirStartWhenTheyStart) {
    node_->runAction(MoveBy::create(0.25, {10, 0}));
    node_->setPosition(50, 0);  // after running, before the first step
    node_->runAction(Sequence::create({ScaleTo::create(0.25, 2.0f), ScaleBy::create(0.25, 1.5f)}));
    node_->runAction(Sequence::create({DelayTime::create(0.6), MoveBy::create(0.5, {0, 10})}));
    // 20 frames are about 0.33 s: the first move of 0.25 s is over, at 50 + 10 = 60, while the
    // wait of 0.6 s lasts until frame 36.
    run(20);
    EXPECT_EQ(node_->getPosition(), Vec2(60, 0));
    node_->setPosition(100, 100);  // while the sequence still waits
    // Frame 80 is well past the 1.1 s that the waiting sequence takes. The scale ends at 2 * 1.5 =
    // 3.
    run(60);
    EXPECT_EQ(node_->getPosition(), Vec2(100, 110));
    EXPECT_EQ(node_->getScaleX(), 3.0f) << "scale by starts from where scale to ended";
    EXPECT_EQ(node_->getScaleY(), 3.0f);
}

// An action added while a frame is being worked through must not step in that same frame. The
// sequence's wait ends on frame 2, so the action its call back starts logs frame 3.
TEST_F(ActionTest, ActionsRunFromInsideAFrameTakeTheirFirstStepOnTheNextFrame) {
    std::vector<int> fromSchedule, fromCallBack;
    node_->schedule([&](float) { node_->runAction(mark(fromSchedule)); }, "once", 0, 1);
    node_->runAction(Sequence::create({DelayTime::create(2 * k60fps), CallFunc::create([&] {
                                           node_->runAction(mark(fromCallBack));
                                       })}));
    run(5);
    EXPECT_EQ(fromSchedule, std::vector<int>{2});
    EXPECT_EQ(fromCallBack, std::vector<int>{3});
}

// --- end values and shapes ---------------------------------------------------------------------

struct EndValue {
    const char* name;
    std::function<void(Node*)> setUp;
    std::function<Action*()> build;
    std::function<void(Node*)> check;
};

// Values such as 0.7 and 0.35 have no exact binary form, so adding up steps would leave small
// rounding errors. The checks therefore compare with EXPECT_EQ: the last step has to land on the
// target itself, or on start plus or times the given amount.
TEST_F(ActionTest, ActionsEndOnTheirExactTargetValues) {
    const auto at = [](Vec2 p) { return [p](Node* n) { n->setPosition(p); }; };
    const auto scaled = [](float x, float y) { return [x, y](Node* n) { n->setScale(x, y); }; };
    const auto turned = [](float d) { return [d](Node* n) { n->setRotation(d); }; };
    const auto faded = [](uint8_t o) { return [o](Node* n) { n->setOpacity(o); }; };
    const Vec2 from{0.7f, 0.35f};
    // The first function of each case sets the property that its last one checks, because the node
    // keeps what earlier cases left on it. Turning from 350 to 10 goes up through 360, yet must
    // finish as 10 and not as 370.
    const EndValue cases[] = {
        {"move to", at(from),
         [] {
             return MoveTo::create(0.35, {0.2f, 0.95f});
         },
         [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(0.2f, 0.95f)); }},
        {"move by", at(from),
         [] {
             return MoveBy::create(0.35, {-0.5f, 0.6f});
         },
         [from](Node* n) { EXPECT_EQ(n->getPosition(), from + Vec2(-0.5f, 0.6f)); }},
        {"jump to", at(from),
         [] {
             return JumpTo::create(0.35, {0.2f, 0.95f}, 30, 2);
         },
         [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(0.2f, 0.95f)); }},
        {"jump by", at(from),
         [] {
             return JumpBy::create(0.35, {-0.5f, 0.6f}, 30, 3);
         },
         [from](Node* n) { EXPECT_EQ(n->getPosition(), from + Vec2(-0.5f, 0.6f)); }},
        {"scale to", scaled(0.7f, 0.7f), [] { return ScaleTo::create(0.35, 0.35f); },
         [](Node* n) {
             EXPECT_EQ(n->getScaleX(), 0.35f);
             EXPECT_EQ(n->getScaleY(), 0.35f);
         }},
        {"scale to per axis", scaled(0.7f, 0.7f), [] { return ScaleTo::create(0.35, 1.1f, 0.85f); },
         [](Node* n) {
             EXPECT_EQ(n->getScaleX(), 1.1f);
             EXPECT_EQ(n->getScaleY(), 0.85f);
         }},
        {"scale by", scaled(0.2f, 0.2f), [] { return ScaleBy::create(0.35, 0.35f); },
         [](Node* n) {
             EXPECT_EQ(n->getScaleX(), 0.2f * 0.35f);
             EXPECT_EQ(n->getScaleY(), 0.2f * 0.35f);
         }},
        {"scale by per axis", scaled(0.2f, 0.1f), [] { return ScaleBy::create(0.35, 0.35f, 2.3f); },
         [](Node* n) {
             EXPECT_EQ(n->getScaleX(), 0.2f * 0.35f);
             EXPECT_EQ(n->getScaleY(), 0.1f * 2.3f);
         }},
        {"rotate to the short way", turned(350), [] { return RotateTo::create(0.35, 10); },
         [](Node* n) { EXPECT_EQ(n->getRotation(), 10.0f); }},
        {"rotate by", turned(0.7f), [] { return RotateBy::create(0.35, 33.3f); },
         [](Node* n) { EXPECT_EQ(n->getRotation(), 0.7f + 33.3f); }},
        {"fade to", faded(200), [] { return FadeTo::create(0.35, 77); },
         [](Node* n) { EXPECT_EQ(n->getOpacity(), 77); }},
        {"fade in", faded(3), [] { return FadeIn::create(0.35); },
         [](Node* n) { EXPECT_EQ(n->getOpacity(), 255); }},
        {"fade out", faded(254), [] { return FadeOut::create(0.35); },
         [](Node* n) { EXPECT_EQ(n->getOpacity(), 0); }},
        {"eased move", at(from),
         [] {
             return ease::inOut(MoveTo::create(0.35, {0.2f, 0.95f}), 3);
         },
         [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(0.2f, 0.95f)); }},
    };
    for (const EndValue& c : cases) {
        SCOPED_TRACE(c.name);
        c.setUp(node_);
        node_->runAction(c.build());
        run(22);  // 0.35 s is 21 frames at 60 fps
        // The one frame beyond the 21 also lets this check that a finished action has left its
        // node.
        EXPECT_EQ(node_->getNumberOfRunningActions(), 0u);
        c.check(node_);
    }
}

// Two frames of 0.25 s reach exactly half of each 1 s action, where the shape of the path shows;
// the end alone would look the same for a wrong curve.
TEST_F(ActionTest, MovementsTakeTheirDocumentedPathHalfWay) {
    struct Case {
        const char* name;
        std::function<Action*()> build;
        std::function<void(Node*)> check;
    };
    // At progress 0.5 the curves give 0.5 squared = 0.25, the square root of 0.5 = 0.707, and 1 -
    // 0.5 cubed = 0.875, each times the distance of 100. The turn is half way from 350 to 370, and
    // the fade half way from 255 to 55 is at 155.
    const Case cases[] = {
        {"one jump peaks at its height",
         [] {
             return JumpBy::create(1.0, {100, 0}, 40, 1);
         },
         [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(50, 40)); }},
        {"two jumps touch down half way",
         [] {
             return JumpBy::create(1.0, {100, 0}, 40, 2);
         },
         [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(50, 0)); }},
        {"rotate to crosses 360 the short way", [] { return RotateTo::create(1.0, 10); },
         [](Node* n) { EXPECT_EQ(n->getRotation(), 360.0f); }},
        {"fade half way", [] { return FadeTo::create(1.0, 55); },
         [](Node* n) { EXPECT_EQ(n->getOpacity(), 155); }},
        {"ease in is slow at first",
         [] {
             return ease::in(MoveBy::create(1.0, {100, 0}), 2);
         },
         [](Node* n) { EXPECT_FLOAT_EQ(n->getPositionX(), 25); }},
        {"ease out is fast at first",
         [] {
             return ease::out(MoveBy::create(1.0, {100, 0}), 2);
         },
         [](Node* n) { EXPECT_NEAR(n->getPositionX(), 100 * std::sqrt(0.5), 1e-3); }},
        {"cubic out glide",
         [] {
             return ease::cubicOut(MoveBy::create(1.0, {100, 0}));
         },
         [](Node* n) { EXPECT_FLOAT_EQ(n->getPositionX(), 87.5f); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The start values are set for every case, since the action before was cut off half way
        // and left the node changed.
        node_->setPosition(0, 0);
        node_->setRotation(350);
        node_->setOpacity(255);
        node_->runAction(c.build());
        run(2, 0.25);
        c.check(node_);
        // These actions are only half done, so without this they would keep moving the node during
        // the next case.
        node_->stopAllActions();
    }
}

// --- frame animation
// -------------------------------------------------------------------------------

// Writes down each picture it is asked to show, with the frame.
class PictureLog : public Node {
public:
    static PictureLog* create() { return makeAutoreleased<PictureLog>(); }
    // Logs every request, even for the picture already showing, so the expected lists also prove
    // that Animate asks only when the picture changes.
    void showPicture(const std::string& name) override {
        shown.emplace_back(frame ? *frame : 0, name);
    }
    // Points at the fixture's frame counter, so each entry gets the number current at that moment;
    // while it is null, entries are logged with frame 0.
    const int* frame = nullptr;
    std::vector<std::pair<int, std::string>> shown;
};

TEST_F(ActionTest, AnimateChangesPicturesOnTheRightFrames) {
    using Shown = std::vector<std::pair<int, std::string>>;
    struct Case {
        const char* name;
        std::vector<std::string> pictures;
        double secondsPerPicture;
        double dt;
        int frames;
        bool forever;
        Shown expected;
    };
    // A picture appears on the frame that reaches its start time: at 60 fps and 0.1 s each, "b"
    // comes on frame 6 and "c" on 12. A frame of 0.25 s goes past "a" and "b" straight to "c",
    // without showing those it skipped. In the last case "a" is already over on frame 1, so "b" is
    // the first one shown.
    const Case cases[] = {
        {"three at 0.1 s",
         {"a", "b", "c"},
         0.1,
         k60fps,
         30,
         false,
         {{1, "a"}, {6, "b"}, {12, "c"}}},
        {"four at 0.05 s",
         {"a", "b", "c", "d"},
         0.05,
         k60fps,
         20,
         false,
         {{1, "a"}, {3, "b"}, {6, "c"}, {9, "d"}}},
        {"three at 0.15 s",
         {"a", "b", "c"},
         0.15,
         k60fps,
         40,
         false,
         {{1, "a"}, {9, "b"}, {18, "c"}}},
        {"coarse frames skip pictures",
         {"a", "b", "c", "d"},
         0.1,
         0.25,
         3,
         false,
         {{1, "c"}, {2, "d"}}},
        {"forever starts each round on time",
         {"a", "b"},
         0.1,
         0.05,
         9,
         true,
         {{1, "a"}, {2, "b"}, {4, "a"}, {6, "b"}, {8, "a"}}},
        {"forever at one picture a frame",
         {"a", "b"},
         0.1,
         0.1,
         4,
         true,
         {{1, "b"}, {2, "a"}, {3, "b"}, {4, "a"}}},
    };
    for (const Case& c : cases) {
        // A new logging node for each case starts with an empty list, and removing it at the end
        // also ends the endless animations.
        PictureLog* pictures = PictureLog::create();
        pictures->frame = &frame_;
        scene_->addChild(pictures);
        frame_ = 0;
        Action* animate = Animate::create(c.pictures, c.secondsPerPicture);
        pictures->runAction(c.forever ? RepeatForever::create(animate) : animate);
        run(c.frames, c.dt);
        EXPECT_EQ(pictures->shown, c.expected) << c.name;
        pictures->removeFromParent();
    }
}

TEST_F(ActionTest, AnimateShowsPicturesOnASprite) {
    // The textures go into the cache under the names the animation uses. An image of 4 by 2 pixels
    // with 4 bytes each accounts for the 32 bytes.
    for (const char* name : {"flow_1.png", "flow_2.png"})
        app_.director().textureCache().add(
            name, Texture::createWithImage({4, 2, std::vector<uint8_t>(32, 255)}, name));
    Sprite* sprite = Sprite::create();
    scene_->addChild(sprite);
    sprite->runAction(Animate::create({"flow_1.png", "flow_2.png"}, 0.15));
    run(1);
    EXPECT_EQ(sprite->getFileName(), "flow_1.png");
    EXPECT_EQ(sprite->getContentSize(), Size(4, 2));
    // The second picture starts at 0.15 s, on frame 9. This stops at frame 11, before the
    // animation's end at 0.3 s.
    run(10);
    EXPECT_EQ(sprite->getFileName(), "flow_2.png");
}

// --- stopping and removing
// ------------------------------------------------------------------------------

TEST_F(ActionTest, StopOneActionOrAll) {
    // Move and turn both change by 60 a second, so by 1 a frame: 10 after the first ten frames and
    // 20 after the next ten, if still running.
    Action* move = node_->runAction(MoveBy::create(1.0, {60, 0}));
    Action* turn = node_->runAction(RotateBy::create(1.0, 60));
    Action* fade = node_->runAction(FadeTo::create(1.0, 0));
    fade->setTag(7);
    run(10);
    // The value at the moment of stopping is kept, because a stopped fade must stay where it was
    // and neither jump to its target nor go back.
    const uint8_t fadedTo = node_->getOpacity();
    node_->stopAction(move);
    node_->stopActionByTag(7);
    EXPECT_EQ(node_->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(node_->getActionByTag(7), nullptr);
    run(10);
    EXPECT_FLOAT_EQ(node_->getPositionX(), 10);
    EXPECT_FLOAT_EQ(node_->getRotation(), 20);
    EXPECT_EQ(node_->getOpacity(), fadedTo);
    EXPECT_FALSE(turn->isDone());

    node_->stopAllActions();
    run(10);
    EXPECT_FLOAT_EQ(node_->getRotation(), 20);
    EXPECT_EQ(node_->getNumberOfRunningActions(), 0u);
}

// The first action takes itself out of the node's list while that list is being worked through.
// The second must still get its turn on frame 1, not lose it because the list moved up.
TEST_F(ActionTest, CallBackMayStopItsOwnActionWithoutCostingTheOthersAFrame) {
    std::vector<int> others;
    // Captured by reference because runAction returns the pointer only after the call back is
    // built. The call back first runs on a later frame, when self is already set.
    Action* self = nullptr;
    self =
        node_->runAction(RepeatForever::create(CallFunc::create([&] { node_->stopAction(self); })));
    node_->runAction(RepeatForever::create(mark(others)));
    run(3);
    EXPECT_EQ(others, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(node_->getNumberOfRunningActions(), 1u);
}

// The wait ends on frame 2, where the call back stops everything, its own sequence included. The
// mark behind it would be due on that same frame and must not run; the parallel action started
// earlier and has already logged frame 2.
TEST_F(ActionTest, CallBackMayStopAllActionsOfItsNodeMidSequence) {
    std::vector<int> parallel, after;
    node_->runAction(RepeatForever::create(mark(parallel)));
    node_->runAction(
        Sequence::create({DelayTime::create(2 * k60fps),
                          CallFunc::create([&] { node_->stopAllActions(); }), mark(after)}));
    run(5);
    EXPECT_EQ(parallel, (std::vector<int>{1, 2}));
    EXPECT_TRUE(after.empty());
    EXPECT_EQ(node_->getNumberOfRunningActions(), 0u);
    // Stopping a node's actions must leave the node itself in the tree.
    EXPECT_EQ(node_->getParent(), scene_);
}

// The wait of 0.05 s is three frames, so the node goes on frame 3 before its child's action gets a
// turn, and the child logs 1 and 2 only. In the spawn case the removal comes on frame 1, so the
// child logs nothing. The call backs capture the node as a plain pointer, which does not keep it
// alive.
TEST_F(ActionTest, NodeRemovedByItsOwnActionIsFreedAndRunsNothingMore) {
    struct Case {
        const char* name;
        std::function<Action*(Node* node, CallFunc* after)> build;
        std::vector<int> childTicks;  // the child's actions stop with its parent
    };
    const Case cases[] = {
        {"remove self",
         [](Node*, CallFunc* after) {
             return Sequence::create({DelayTime::create(0.05), RemoveSelf::create(), after});
         },
         {1, 2}},
        {"call back that removes its node",
         [](Node* node, CallFunc* after) {
             return Sequence::create({DelayTime::create(0.05),
                                      CallFunc::create([node] { node->removeFromParent(); }),
                                      after});
         },
         {1, 2}},
        {"removal inside a spawn inside a repeat",
         [](Node* node, CallFunc* after) {
             return RepeatForever::create(
                 Spawn::create({MoveBy::create(0.05, {1, 0}),
                                CallFunc::create([node] { node->removeFromParent(); }), after}));
         },
         {}},
    };
    for (const Case& c : cases) {
        Node* node = CountedNode::create();
        Node* child = CountedNode::create();
        node->addChild(child);
        scene_->addChild(node);
        run(1);
        std::vector<int> after, childTicks;
        node->runAction(c.build(node, mark(after)));
        // Started after the parent's action, so on the frame of the removal the parent's action
        // comes first.
        child->runAction(RepeatForever::create(mark(childTicks)));
        frame_ = 0;
        run(6);
        EXPECT_TRUE(after.empty()) << c.name;
        EXPECT_EQ(childTicks, c.childTicks) << c.name;
        EXPECT_EQ(scene_->getChildren().size(), 1u)
            << c.name << ": only the test's own node is left";
        // The count shows that node and child are really freed, not just out of the tree; the one
        // left is the fixture's node_.
        EXPECT_EQ(CountedNode::alive, 1) << c.name;
    }
}

// Factories answer missing input with null instead of an action that would fail when stepped. The
// result may go straight into runAction, which accepts null and returns it.
TEST_F(ActionTest, FactoriesGivenNothingToRunYieldNoAction) {
    const std::pair<const char*, Action*> made[] = {
        {"repeat of nothing", Repeat::create(nullptr, 2)},
        {"repeat zero times", Repeat::create(DelayTime::create(1), 0)},
        {"repeat forever of nothing", RepeatForever::create(nullptr)},
        {"empty call back", CallFunc::create(std::function<void()>{})},
        {"animation without pictures", Animate::create({}, 0.1)},
        {"ease of nothing", EaseAction::create(nullptr, [](float t) { return t; })},
        {"ease without a curve", EaseAction::create(MoveBy::create(1, {}), nullptr)},
    };
    for (const auto& [name, action] : made) EXPECT_EQ(action, nullptr) << name;
    EXPECT_EQ(node_->runAction(nullptr), nullptr);
    // A frame after the null action shows that nothing broken was left behind to be stepped.
    run(1);
}

}  // namespace
