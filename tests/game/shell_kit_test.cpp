/*
 * Exercises the shared scene base through a tiny scene: window scaling, the praise sounds,
 * touches, particle bursts, the one-time hand-off, the idle hint's pointing hand and looping
 * sounds. The harness steps frames, injects input and records sounds, settings and host calls, so
 * a test opens the scene, drives it and reads the records. The idle hint tests add a listener that
 * notes each showing of the hand. One test instead runs the whole program and reads the trace it
 * writes.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/events/Touch.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/services/AudioPlayer.h"
#include "scenes/common/SceneKit.h"
#include "tests/support/GameHarness.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/TempFolder.h"

namespace {

// The smallest scene on the kit: it remembers where its touches landed, and
// has two pictures to point at and a hand of its own.
class KitProbe : public kit::SceneKit {
public:
    static KitProbe* create() { return createLayer<KitProbe>(); }
    bool build() override {
        target = addSprite(this, "bt_EXT.png", {200, 300});
        destination = addSprite(this, "bt_EXT.png", {450, 800});
        // The scene's own hand starts hidden, so a test that finds it visible knows that a
        // published gesture or the idle hint showed it.
        hand = addSprite(this, "Hand1.png", {0, 0});
        hand->setVisible(false);
        return true;
    }
    void onTouchesBegan(const std::vector<eng::Touch*>& touches) override { touch(touches); }
    void onTouchesMoved(const std::vector<eng::Touch*>& touches) override { touch(touches); }
    // Began and moved both end here, so the point is that of the latest event. The flag is needed
    // because the point alone cannot tell a touch at zero from no touch.
    void touch(const std::vector<eng::Touch*>& touches) {
        touched = layerPointOf(touches);
        wasTouched = true;
    }
    bool wasTouched = false;
    eng::Vec2 touched;
    eng::Sprite* target = nullptr;
    eng::Sprite* destination = nullptr;
    eng::Sprite* hand = nullptr;
};

struct Kit : ::testing::Test {
    // Must run before a test uses the scene. It throws because a fatal ASSERT can only stand in a
    // function that returns void.
    KitProbe& open() {
        game.start(kit::SceneKit::createSceneWith<KitProbe>());
        KitProbe* kit = game.runningLayer<KitProbe>();
        if (!kit) throw std::logic_error("the probe scene did not open");
        return *kit;
    }
    testing_support::GameHarness game;
};

TEST(KitScaling, FactorsAndCentringOffsetsFollowTheWindow) {
    struct Case {
        eng::Size window;
        float factorX, factorY, factorMin;
        float offset;  // design x = 0 in pixels
    };
    // The factors are window size over the 640 by 1136 design: 1536 / 640 = 2.4 and 2048 / 1136 =
    // 1.8028. The smaller one scales the canvas uniformly to 1153.8 pixels wide, which leaves
    // (1536 - 1153.8) / 2 = 191.1 on each side.
    const Case cases[] = {
        {{640, 1136}, 1, 1, 1, 0},
        {{1080, 1920}, 1.6875f, 1.6901408f, 1.6875f, 0},
        {{1536, 2048}, 2.4f, 1.8028169f, 1.8028169f, 191.0986f},
    };
    for (const Case& c : cases) {
        testing_support::GameHarness game(c.window);
        game.start(kit::SceneKit::createSceneWith<KitProbe>());
        KitProbe* kit = game.runningLayer<KitProbe>();
        ASSERT_NE(kit, nullptr);
        EXPECT_FLOAT_EQ(kit->factorX, c.factorX);
        EXPECT_FLOAT_EQ(kit->factorY, c.factorY);
        EXPECT_FLOAT_EQ(kit->factorMin, c.factorMin);
        // Each axis uses its own factor here, so the far corner of the design lands exactly on the
        // far corner of the window.
        EXPECT_EQ(kit->stretched({640, 1136}), eng::Vec2(c.window.width, c.window.height));
        EXPECT_NEAR(kit->centred({0, 0}).x, c.offset, 0.01) << c.window.width;
        // Only x gets a centring offset. At 1080 by 1920 the scaled canvas is 1917 pixels high,
        // yet y = 200 still maps to 337.5 with none of the 3 spare pixels added.
        EXPECT_NEAR(kit->centred({100, 200}).y, 200 * c.factorMin, 0.01);
        // The uniformly scaled canvas sits centred on the wider window.
        if (c.window.width == 1536) {
            // The right edge is the left offset plus the scaled width: 191.1 + 1153.8 = 1344.9.
            EXPECT_NEAR(kit->centred({640, 0}).x, 1344.9, 0.1);
        }
    }
}

// Where the rotation starts ("loadSound", "RandomSound"; absent when empty),
// what one RandomSound call plays and what is stored afterwards.
struct PraiseCase {
    std::optional<int> loadSound, voice;
    std::vector<std::string> played;
    int loadSoundAfter;
    std::optional<int> voiceAfter;
};

TEST(PraiseRotation, AlternatesWithTheParticleSoundAndWrapsAfterTheLastVoice) {
    // With loadSound 1 the particle sound plays, loadSound turns 0 and the voice index stays.
    // Otherwise the indexed voice plays, loadSound turns 1 and the index moves on, from 23 back to
    // 0. Absent settings act as 0. An index outside 0 to 23 plays nothing and stays as it is,
    // though loadSound still turns 1.
    const PraiseCase cases[] = {
        {std::nullopt, std::nullopt, {"awesome.mp3"}, 1, 1},
        {1, 5, {"particle.mp3"}, 0, 5},
        {0, 13, {"wonderful.mp3"}, 1, 14},
        {0, 22, {"Dressup Awsome1.mp3"}, 1, 23},
        {0, 23, {"woderful.mp3"}, 1, 0},
        {0, 24, {}, 1, 24},
        {0, -1, {}, 1, -1},
    };
    for (const PraiseCase& c : cases) {
        testing_support::GameHarness game;
        game.start(kit::SceneKit::createSceneWith<KitProbe>());
        // Settings are written after the scene opens and before the call, so the rotation has to
        // read them when it plays, not when the scene is built.
        if (c.loadSound) game.settings().setInteger("loadSound", *c.loadSound);
        if (c.voice) game.settings().setInteger("RandomSound", *c.voice);
        game.runningLayer<KitProbe>()->playPraise();
        // In the message -9 stands for an absent setting; no row uses it as a value.
        const std::string where = "loadSound " + std::to_string(c.loadSound.value_or(-9)) +
                                  ", RandomSound " + std::to_string(c.voice.value_or(-9));
        EXPECT_EQ(game.audio().effectsPlayed(), c.played) << where;
        EXPECT_EQ(game.settings().getInteger("loadSound"), c.loadSoundAfter) << where;
        EXPECT_EQ(game.settings().contains("RandomSound"), c.voiceAfter.has_value()) << where;
        if (c.voiceAfter) {
            EXPECT_EQ(game.settings().getInteger("RandomSound"), *c.voiceAfter) << where;
        }
    }
}

TEST_F(Kit, TwoPraisesInARowPlayTheVoiceAndTheParticleSoundOnceEach) {
    KitProbe* kit = &open();
    kit->playPraise();
    kit->playPraise();
    kit->playPraise();
    // The third sound is voice 1: the first call moved the index from 0 to 1 and the particle turn
    // between them left it there.
    EXPECT_EQ(game.audio().effectsPlayed(),
              (std::vector<std::string>{"awesome.mp3", "particle.mp3", "Dressup Aha.mp3"}));
    for (const auto& event : game.audio().events()) EXPECT_FALSE(event.loop);
}

TEST_F(Kit, OnlyTheBackKeyGoesBack) {
    open();
    // Opening the scene makes exactly one host call, which is the baseline for the count after the
    // loop.
    EXPECT_EQ(game.hostCalls(), std::vector<std::string>{"BannerShow_Header"});
    // Both halves of each key stroke are sent, so a handler on the press or on the release would
    // show up as a second host call.
    for (int key : {4, 5, 7, 66}) {
        game.director().eventDispatcher().keyPressed(key);
        game.director().eventDispatcher().keyReleased(key);
    }
    EXPECT_EQ(game.hostCalls().size(), 1u);
    game.pressBack();
    EXPECT_EQ(game.hostCalls(), (std::vector<std::string>{"BannerShow_Header", "GoBack"}));
}

TEST_F(Kit, TouchesArriveInLayerCoordinatesFromTheFirstFingerOnly) {
    KitProbe* kit = &open();
    kit->setPosition(100, 50);
    // The harness takes y from the top of the window, so 1136 - 400 means 400 from the bottom.
    // Less the layer's position of (100, 50), the touch arrives at (300 - 100, 400 - 50) = (200,
    // 350).
    game.press({300, 1136 - 400});
    ASSERT_TRUE(kit->wasTouched);
    EXPECT_EQ(kit->touched, eng::Vec2(200, 350));
    // These go straight to the dispatcher under another finger id while the first finger is still
    // held, which is why the release comes last.
    game.director().eventDispatcher().touchBegan(7, {10, 10});
    game.director().eventDispatcher().touchMoved(7, {20, 20});
    EXPECT_EQ(kit->touched, eng::Vec2(200, 350)) << "a second finger changed the touch point";
    game.release({300, 1136 - 400});
}

TEST_F(Kit, DisabledTouchesReachNoHandler) {
    KitProbe* kit = &open();
    kit->setTouchEnabled(false);
    game.tap({10, 10});
    EXPECT_FALSE(kit->wasTouched);
    kit->setTouchEnabled(true);
    // The same tap gets through once touches are on, so the earlier silence came from the switch
    // and not from a tap that missed.
    game.tap({10, 10});
    EXPECT_TRUE(kit->wasTouched);
}

TEST_F(Kit, AParticleBurstSitsOnTheLayerScaledAndGoesAfterItsTime) {
    KitProbe* kit = &open();
    kit->burst({100, 200}, "starSuccess.plist");
    // The counted reference keeps the burst alive after the layer drops it; without it the check
    // for a null parent would read a destroyed object.
    const eng::RefPtr<eng::ParticleSystem> burst = kit->lastParticle;
    ASSERT_TRUE(burst);
    EXPECT_EQ(burst->getParent(), kit);
    EXPECT_EQ(burst->getLocalZOrder(), 50);
    EXPECT_EQ(burst->getPosition(), eng::Vec2(100, 200));
    EXPECT_FLOAT_EQ(burst->getScale(), kit->factorMin);
    // The two steps end at 2.9 and 3.1 seconds, on either side of a burst's three seconds.
    game.stepSeconds(2.9);
    EXPECT_EQ(burst->getParent(), kit);
    game.stepSeconds(0.2);
    EXPECT_EQ(burst->getParent(), nullptr);
    EXPECT_EQ(kit->lastParticle, nullptr) << "the pointer outlived its burst";
}

TEST_F(Kit, ANewerBurstStaysTheLastWhenAnOlderOneGoes) {
    KitProbe* kit = &open();
    kit->burst({100, 200}, "starSuccess.plist");
    game.stepSeconds(1.5);
    kit->burst({300, 200}, "starSuccess.plist");
    eng::ParticleSystem* newer = kit->lastParticle;
    // At 3.1 seconds the first burst is gone, while the second has run only 1.6 of its three
    // seconds. The end of a burst may therefore clear lastParticle only if it still points to that
    // same burst.
    game.stepSeconds(1.6);  // the first burst has gone
    EXPECT_EQ(kit->lastParticle, newer);
}

TEST_F(Kit, AHandOffRunsOnceHoweverOftenItIsAskedFor) {
    KitProbe* kit = &open();
    kit->awaitGesture(kit::Gesture::tap(kit));
    int handOffs = 0;
    // The callback runs inside the call, with no frame stepped, and later calls drop theirs. Code
    // that must happen on each request does not belong in it.
    for (int i = 0; i < 3; ++i) kit->handOff([&] { ++handOffs; });
    EXPECT_EQ(handOffs, 1);
    EXPECT_TRUE(kit->hasHandedOff());
    EXPECT_EQ(kit->awaitedGesture().kind, kit::Gesture::Kind::None)
        << "a finished scene waits for nothing";
}

// What the hint listener heard: each showing of the pointing hand.
struct Hint {
    kit::Gesture::Kind kind;
    // True when the idle hint showed the hand after a quiet spell, false when the scene showed it
    // while publishing the gesture.
    bool idle;
    bool operator==(const Hint&) const = default;
};
// GoogleTest finds this by the argument's namespace and uses it to print a failed comparison in
// words instead of raw bytes.
void PrintTo(const Hint& hint, std::ostream* out) {
    *out << kit::gestureName(hint.kind) << (hint.idle ? " idle" : " published");
}
using Hints = std::vector<Hint>;
using GestureKind = kit::Gesture::Kind;

struct IdleHint : Kit {
    IdleHint() {
        // The listener is shared by the whole process and captures this fixture, so it may not
        // outlive it.
        kit::setHintListener([this](GestureKind kind, bool idle) {
            heard.push_back({kind, idle});
        });
    }
    // The destructor body runs before the members and the base are destroyed, so nothing the
    // harness does while closing down can reach a dead list.
    ~IdleHint() override { kit::setHintListener(nullptr); }
    // The smallest distance of `hand` to `point` (its parent's coordinates)
    // over the next `seconds`.
    float closestApproach(const eng::Node* hand, eng::Vec2 point, double seconds) {
        float closest = hand->getPosition().distance(point);
        for (int i = 0; i < static_cast<int>(seconds / testing_support::GameHarness::kFrame); ++i) {
            game.stepFrames(1);
            closest = std::min(closest, hand->getPosition().distance(point));
        }
        return closest;
    }
    static eng::Vec2 centreOf(const eng::Sprite* sprite) {
        // The box gives the middle of the picture wherever its anchor lies, which the position
        // alone would not.
        const eng::Rect box = sprite->getBoundingBox();
        return {box.midX(), box.midY()};
    }
    static constexpr eng::Vec2 kEmptySpace{600, 20};
    // Within a fingertip: a glide's end is seen a frame before it, as it vanishes there.
    static constexpr float kNear = 12;
    Hints heard;
};

TEST_F(IdleHint, AfterSixQuietSecondsTheKitsHandShowsTheGestureUntilTheNextTouch) {
    KitProbe& kit = open();
    kit.awaitGesture(kit::Gesture::tap(kit.target));
    // The checks fall at 5.9 and 6.1 seconds, on either side of the six second wait.
    game.stepSeconds(5.9);
    EXPECT_FALSE(kit.idleHint().isShowing());
    // The kit makes its own hand only when it first has to show one.
    EXPECT_EQ(kit.idleHint().ownHand(), nullptr);
    game.stepSeconds(0.2);
    ASSERT_TRUE(kit.idleHint().isShowing());
    const eng::RefPtr<eng::Sprite> hand = kit.idleHint().ownHand();
    ASSERT_TRUE(hand);
    EXPECT_TRUE(hand->isVisible());
    EXPECT_EQ(heard, (Hints{{GestureKind::Tap, true}}));
    EXPECT_LT(closestApproach(hand.get(), centreOf(kit.target), 2), kNear);

    // A tap that begins and ends within one frame is a touch too.
    game.press(kEmptySpace);
    game.release(kEmptySpace);
    game.stepFrames(1);
    EXPECT_FALSE(hand->isVisible());
    EXPECT_FALSE(kit.idleHint().isShowing());
    // The wait starts afresh at the touch, so 5.9 seconds later the hand is still hidden, and it
    // returns within the next 0.2.
    game.stepSeconds(5.9);
    EXPECT_FALSE(hand->isVisible());
    game.stepSeconds(0.2);
    EXPECT_TRUE(hand->isVisible()) << "six more quiet seconds show it again";
    EXPECT_EQ(heard.size(), 2u);
}

TEST_F(IdleHint, NothingShowsWhileAFingerIsDownOrTheSceneWaitsForNothing) {
    struct Case {
        const char* what;
        std::function<void(KitProbe&)> make;
    };
    // Each row takes away one condition for the hint. The hand-off stands last because nothing
    // here undoes it, whereas the loop sets touch and gesture again for each row.
    const Case cases[] = {
        {"a finger down", [this](KitProbe&) { game.press(kEmptySpace); }},
        {"touch off", [](KitProbe& kit) { kit.setTouchEnabled(false); }},
        {"nothing published", [](KitProbe& kit) { kit.awaitGesture(kit::Gesture::none()); }},
        {"handed off", [](KitProbe& kit) { kit.handOff([] {}); }},
    };
    KitProbe& kit = open();
    for (const Case& c : cases) {
        kit.setTouchEnabled(true);
        kit.awaitGesture(kit::Gesture::tap(kit.target));
        c.make(kit);
        // Ten seconds are well past the six after which the hint would otherwise show.
        game.stepSeconds(10);
        EXPECT_FALSE(kit.idleHint().isShowing()) << c.what;
        EXPECT_TRUE(heard.empty()) << c.what;
    }
}

TEST_F(IdleHint, TheQuietSecondsCountFromTheFingersLift) {
    KitProbe& kit = open();
    kit.awaitGesture(kit::Gesture::tap(kit.target));
    game.press(kEmptySpace);
    // The finger stays down for longer than the whole wait. If the count began at the press, the
    // hand would already be showing 5.9 seconds after the lift.
    game.stepSeconds(10);
    game.release(kEmptySpace);
    game.stepSeconds(5.9);
    EXPECT_FALSE(kit.idleHint().isShowing());
    game.stepSeconds(0.2);
    EXPECT_TRUE(kit.idleHint().isShowing());
}

TEST_F(IdleHint, AGesturePublishedWithTheScenesHandIsShownAgainByThatHand) {
    KitProbe& kit = open();
    const eng::Vec2 start = kit.target->getPosition();
    const eng::Vec2 end = kit.destination->getPosition();
    // Given a hand and its move, publishing shows the gesture at once and reports it as not idle.
    kit.awaitGesture(kit::Gesture::drag(kit.target, kit.destination), kit.hand,
                     {start, end, 1.0, kit::HandMove::Style::Glide});
    EXPECT_EQ(heard, (Hints{{GestureKind::Drag, false}}));
    game.stepSeconds(10);
    EXPECT_EQ(heard.size(), 1u) << "the scene's own hint still shows: nothing to add";

    game.tap(kEmptySpace);
    kit::SceneKit::hideHand(kit.hand);  // as a scene hides its hand at a touch
    // The hand is moved away so that the replay has to bring it back to the start of the drag
    // instead of finding it there.
    kit.hand->setPosition({600, 100});
    game.stepSeconds(5.9);
    EXPECT_FALSE(kit.hand->isVisible());
    game.stepSeconds(0.2);
    EXPECT_EQ(heard, (Hints{{GestureKind::Drag, false}, {GestureKind::Drag, true}}));
    EXPECT_TRUE(kit.hand->isVisible());
    // The scene lent its hand for this gesture, so the kit shows that one and makes none of its
    // own.
    EXPECT_EQ(kit.idleHint().ownHand(), nullptr);
    // From where it was, to the drag's start, then along the drag.
    EXPECT_LT(closestApproach(kit.hand, start, 1), kNear);
    // The search for the start has already used up game time, so this one sees the part of the
    // drag that follows and checks the order of the two ends.
    EXPECT_LT(closestApproach(kit.hand, end, 1.5), kNear);

    game.tap(kEmptySpace);
    game.stepFrames(1);
    EXPECT_FALSE(kit.hand->isVisible());
}

TEST_F(IdleHint, TheKitsHandMovesAsEachGestureGoes) {
    KitProbe& kit = open();
    const eng::Vec2 centre = centreOf(kit.target);
    const eng::Rect box = kit.target->getBoundingBox();
    // A quarter of the picture's shorter side: a box of 200 by 100 gives 25. A rub swings that far
    // to either side of the centre, and a circle has it as its radius.
    const float stroke = std::min(box.size.width, box.size.height) / 4;
    struct Case {
        kit::Gesture gesture;
        std::vector<eng::Vec2> visits;
    };
    // The points are in the order the hand meets them. With y pointing up, the circle goes from
    // right over the top to the left, so it turns anticlockwise.
    const Case cases[] = {
        {kit::Gesture::tap(kit.target), {centre}},
        {kit::Gesture::drag(kit.target, kit.destination), {centre, centreOf(kit.destination)}},
        {kit::Gesture::dragTo(kit.target, {500, 500}), {centre, {500, 500}}},
        {kit::Gesture::rub(kit.target),
         {centre - eng::Vec2{stroke, 0}, centre + eng::Vec2{stroke, 0}}},
        {kit::Gesture::circle(kit.target),
         {centre + eng::Vec2{stroke, 0}, centre + eng::Vec2{0, stroke},
          centre - eng::Vec2{stroke, 0}}},
    };
    for (const Case& c : cases) {
        // No touch comes between the rows, so publishing the next gesture must by itself be enough
        // to put the hand on the new path.
        kit.awaitGesture(c.gesture);
        game.stepSeconds(6.1);
        ASSERT_TRUE(kit.idleHint().isShowing()) << kit::gestureName(c.gesture.kind);
        for (const eng::Vec2& point : c.visits)
            EXPECT_LT(closestApproach(kit.idleHint().ownHand(), point, 2.5), kNear)
                << kit::gestureName(c.gesture.kind) << " at " << point.x << "," << point.y;
    }
}

// The program traces each showing of the hand: the main menu publishes its
// tap without a hand and the idle hint shows it after six quiet seconds;
// collect the tools publishes its first tap with its own hand at once.
TEST(HintTrace, TheProgramWritesALineEachTimeTheHandShowsAGesture) {
    struct Case {
        const char* start;
        int frames;
        // The expected trace line without its frame number, which is checked as a range because
        // the exact frame is not fixed.
        nlohmann::json hint;
        int fromFrame, toFrame;
    };
    // Six seconds at sixty frames each are 360 frames, so the menu's hint is looked for from frame
    // 355 on. The second scene shows its hand on publishing, and its range is the whole short run.
    const Case cases[] = {
        {nullptr, 400, {{"event", "hint"}, {"gesture", "tap"}, {"idle", true}}, 355, 400},
        {"collect-tools", 30, {{"event", "hint"}, {"gesture", "tap"}, {"idle", false}}, 0, 30},
    };
    for (const Case& c : cases) {
        // Made anew for each row, so the settings saved by one run cannot change the next.
        const testing_support::TempFolder folder;
        const std::string trace = folder.file("trace.jsonl");
        // A small window: the pictures do not matter here, and it draws fast.
        std::string args = "--headless --size 160x284 --seed 1 --frames " +
                           std::to_string(c.frames) + " --data " + folder.file("data") +
                           " --trace " + trace;
        if (c.start) args += std::string(" --start ") + c.start;
        const testing_support::ProgramOutcome run = testing_support::runProgram(args);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        std::vector<nlohmann::json> hints = testing_support::readJsonLines(trace, "hint");
        // Exactly one line: a trace entry belongs to a showing, not to each frame in which the
        // hand is visible.
        ASSERT_EQ(hints.size(), 1u) << args;
        const int frame = hints[0].at("frame");
        EXPECT_GE(frame, c.fromFrame) << args;
        EXPECT_LE(frame, c.toFrame) << args;
        // With the frame removed, the rest can be compared as a whole, so an extra or missing key
        // fails as well.
        hints[0].erase("frame");
        EXPECT_EQ(hints[0], c.hint) << args;
    }
}

// A loop stops when the scene leaves the screen, however it leaves: covered
// by the next scene of the story, or popped while a finger is still down.
TEST(KitLoops, LoopingSoundsStopWhenTheSceneLeaves) {
    using Kind = eng::RecordingAudioPlayer::Kind;
    for (const bool popped : {false, true}) {
        testing_support::GameHarness game;
        // Popping needs a scene underneath to return to, so that case starts with two; the covered
        // case starts with one and pushes another later.
        game.start(kit::SceneKit::createSceneWith<KitProbe>(),
                   popped ? kit::SceneKit::createSceneWith<KitProbe>() : nullptr);
        // The counted reference keeps the layer alive after its scene is popped, so its list of
        // loops can still be read at the end.
        const eng::RefPtr<KitProbe> kit = game.runningLayer<KitProbe>();
        ASSERT_TRUE(kit);
        game.press({10, 10});
        const unsigned rub = kit->playLoop("towel_rub.mp3");
        const unsigned spray = kit->playLoop("Mask.mp3");
        // One loop is stopped by hand first. Its stop must appear once, ahead of the other, which
        // shows that leaving the scene does not stop it a second time.
        kit->stopLoop(spray);
        if (popped)
            game.director().popToRootScene();
        else
            game.director().pushScene(kit::SceneKit::createSceneWith<KitProbe>());
        // The scenes change over when frames run, so the stops are read only after that.
        game.stepFrames(2);
        std::vector<unsigned> stops;
        for (const auto& event : game.audio().events())
            if (event.kind == Kind::EffectStop) stops.push_back(event.id);
        EXPECT_EQ(stops, (std::vector<unsigned>{spray, rub})) << (popped ? "popped" : "covered");
        EXPECT_TRUE(kit->runningLoops().empty());
    }
}

}  // namespace
