#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/SceneManager.h"
#include "engine/particles/ParticleSystem.h"
#include "host/InputQueue.h"
#include "host/autoplay/Player.h"
#include "scenes/common/DragAndDrop.h"
#include "scenes/common/SceneNames.h"
#include "scenes/common/StandInScene.h"
#include "scenes/play/Fruit_TapingGame.h"
#include "tests/game/PlaySceneContract.h"
#include "tests/support/GameHarness.h"
#include "tests/support/ProgramFrame.h"
#include "tests/support/WindowShapes.h"

namespace {

using testing_support::windowName;

using eng::Vec2;
using testing_support::GameHarness;
using State = Fruit_TapingGame::FruitState;

// Rounds opened with the same seed draw the same launch points, so a failure can be repeated.
constexpr std::uint32_t kSeed = 2024;
constexpr int kFramesPerLaunch = 54;  // 0.9 s at 60 frames a second
constexpr double kFlight = 3.91;      // up 1.95 s, down 1.95 s, the last fade 0.01 s

// A game at the parameter's window, the fruit round opened over a level list stand-in.
class FruitTapping : public ::testing::TestWithParam<eng::Size> {
protected:
    FruitTapping() : game(GetParam()) { game.start(kit::StandIn::createScene("LevelScreen")); }
    // The round is opened here and not in the constructor because a fatal assertion in SetUp keeps
    // the test body from running, so no test starts with a null screen.
    void SetUp() override { open(kSeed); }

    void open(std::uint32_t seed) {
        game.director().popToRootScene();
        game.stepFrames(1);
        // Seeding comes before the scene is opened, so anything drawn during its creation follows
        // from the seed too.
        game.director().random().seed(seed);
        SceneManager::OnFruit_TapingGame();
        game.stepFrames(1);
        screen = game.runningLayer<Fruit_TapingGame>();
        ASSERT_NE(screen, nullptr);
    }

    eng::Sprite* fruit(int i) { return screen->fruits[static_cast<std::size_t>(i)]; }
    eng::Rect box(int i) { return fruit(i)->getBoundingBox(); }
    // Boxes and positions are in the layer's space while the harness's finger calls take UI
    // coordinates, so each point goes through world space first.
    Vec2 view(Vec2 layerPoint) {
        return game.director().convertToUI(screen->convertToWorldSpace(layerPoint));
    }
    // Steps until fruit i is thrown, then until it is well up in the window.
    void flyUp(int i) {
        while (screen->stateOf(i) != State::InFlight) game.stepFrames(1);
        // The rise takes 1.95 s, so after 1.0 s the fruit is still climbing. The next fruit,
        // thrown 0.9 s after this one, is in the air by then as well, which is why many tests call
        // only() next.
        game.stepSeconds(1.0);
    }
    // Keeps only fruit i in play and throws no more, so a swipe meets nothing else.
    void only(int i) {
        // This ends the layer's timed work for good, so a test that calls only() can't go on to
        // check the rhythm of throws. The actions of fruit i are left running and it flies on.
        screen->unscheduleAll();
        for (int other = 0; other < Fruit_TapingGame::kFruits; ++other) {
            if (other == i) continue;
            // The actions must stop before the fruit is moved, or the running flight would set its
            // position again on the next frame. A stopped fruit doesn't land either, so it adds
            // nothing to the missed count.
            fruit(other)->stopAllActions();
            fruit(other)->setPosition({-5000, -5000});
        }
    }
    // One finger stroke through the given layer points, all in this frame.
    void stroke(const std::vector<Vec2>& points) {
        // With a single point the loop below does nothing and the stroke is a plain tap: press and
        // release with no move. The list must hold at least one point, since front() and back()
        // are undefined on an empty one.
        game.press(view(points.front()));
        for (std::size_t k = 1; k < points.size(); ++k) game.moveTo(view(points[k]));
        game.release(view(points.back()));
    }
    // Straight across fruit i's middle, from just left of its box to just right.
    void swipeAcross(int i) {
        const eng::Rect b = box(i);
        // Both ends lie 5 units outside the box and there is one move event between them, so no
        // event falls on the fruit itself. A slice is found only if the game tests the whole
        // segment and not just the finger's points.
        stroke({{b.minX() - 5, b.midY()}, {b.maxX() + 5, b.midY()}});
    }

    // The layer's pictures of one file.
    std::vector<eng::Sprite*> layerSprites(const std::string& file) {
        std::vector<eng::Sprite*> found;
        for (eng::Node* child : screen->getChildren())
            if (auto* sprite = dynamic_cast<eng::Sprite*>(child);
                sprite && sprite->getFileName() == file)
                found.push_back(sprite);
        return found;
    }
    // Opens the popup by the 20th slice, one stroke across fruits 0 and 1
    // lying together: the first slice ends the round.
    void sliceTheTwentieth() {
        // Waiting for fruit 1 puts both in the air: it is thrown 0.9 s after fruit 0, so after its
        // own 1.0 s fruit 0 is about 1.9 s into a flight of 3.91 s.
        flyUp(1);
        // Fruit 1 still has its flight running, which would carry it off on the next frame, so the
        // stroke must follow without a step in between.
        fruit(1)->setPosition(fruit(0)->getPosition());
        // One short of the target, so 19 plus the first slice makes 20 and the round ends in the
        // middle of the move.
        screen->slicedCount = screen->sliceTarget - 1;
        const eng::Rect b = box(0);
        stroke({{b.minX() - 5, b.midY()}, {b.maxX() + 5, b.midY()}});
    }

    GameHarness game;
    Fruit_TapingGame* screen = nullptr;
};

// --- the round's rhythm ------------------------------------------------------------

TEST_P(FruitTapping, TheBagUsesEverySixPointsInSixDrawsAndThePatternsGoRound) {
    for (const std::uint32_t seed : {1u, 7u, 2024u}) {
        SCOPED_TRACE(seed);
        open(seed);
        std::vector<int> draws;
        for (int launches = 0; launches < 12; ++launches) {
            // Called directly, with no frames stepped, so no timed throw takes a point from the
            // bag between two draws.
            screen->Position_Call();
            draws.push_back(screen->launchPoint);
            EXPECT_LE(screen->recentPoints.size(), 6u);
        }
        // The twelve draws are split into two bags of six. A set drops duplicates, so a point
        // drawn twice within a bag leaves fewer than six entries and the comparison fails.
        for (const std::size_t start : {0u, 6u}) {
            const std::set<int> bag(draws.begin() + static_cast<long>(start),
                                    draws.begin() + static_cast<long>(start) + 6);
            EXPECT_EQ(bag, (std::set<int>{0, 1, 2, 3, 4, 5})) << "draws from " << start;
        }
    }

    // The first pattern is in place at creation; one change every 3.5 s.
    open(kSeed);
    struct Change {
        int tagAfter;
        Vec2 firstPoint;  // P0 of the pattern just read, design point
    };
    // The tag names the pattern to be read next: creation reads the first and leaves 2, then 3, 4
    // and 1 follow. The fifth row repeats the first, checked after 4 x 3.5 = 14 s, and shows that
    // the patterns start over.
    const Change changes[] = {
        {2, {139, 750}}, {3, {221, 750}}, {4, {523, 850}}, {1, {221, 850}}, {2, {139, 750}}};
    for (const Change& change : changes) {
        EXPECT_EQ(screen->background->getTag(), change.tagAfter);
        EXPECT_EQ(screen->launchPoints[0], screen->stretched(change.firstPoint));
        game.stepSeconds(3.5);
    }
    // Any other tag is left alone.
    screen->background->setTag(7);
    const auto points = screen->launchPoints;
    screen->Call_ChangePosition();
    EXPECT_EQ(screen->background->getTag(), 7);
    EXPECT_EQ(screen->launchPoints, points);
}

TEST_P(FruitTapping, AFruitIsThrownEvery09SecondsAndCountsAsMissedWhenItLands) {
    const std::uint64_t opened = game.director().getFrameCount();
    std::vector<std::uint64_t> launchFrames;
    std::uint64_t missFrame = 0;
    while (launchFrames.size() < 13) {
        // A throw is noticed by the change of nextFruit and a miss by the change of missedCount,
        // so both are compared across exactly one frame. That gives the frame number of each
        // event.
        const int before = screen->nextFruit;
        const int missedBefore = screen->missedCount;
        game.stepFrames(1);
        if (screen->nextFruit != before) launchFrames.push_back(game.director().getFrameCount());
        // Only the first miss is kept. Fruit 0 leaves at about frame 54 and lands some 235 frames
        // later, near frame 289, between the fifth throw at 270 and the sixth at 324, so the loop
        // is sure to see it.
        if (screen->missedCount != missedBefore && missFrame == 0) {
            missFrame = game.director().getFrameCount();
            // The first miss is fruit 0, back below the window and at rest.
            EXPECT_EQ(screen->stateOf(0), State::AtRest);
            EXPECT_FLOAT_EQ(fruit(0)->getPositionY(), -200 * screen->factorMin);
            EXPECT_EQ(screen->missedCountLabel->getString(), "1");
        }
    }
    for (std::size_t k = 0; k < launchFrames.size(); ++k) {
        // Throw k, counted from zero, is due (k + 1) * 54 frames after opening: the first at 54,
        // the thirteenth at 702. Each is measured from the opening and not from the throw before,
        // so a small drift would add up and show.
        const auto expected = opened + (k + 1) * kFramesPerLaunch;
        EXPECT_NEAR(static_cast<double>(launchFrames[k]), static_cast<double>(expected), 1.0)
            << "launch " << k;
    }
    // The twelve fruits in turn: the 13th throw is fruit 0 again.
    EXPECT_EQ(screen->nextFruit, 1);
    EXPECT_NEAR(static_cast<double>(missFrame - launchFrames[0]), kFlight * 60, 1.0);
    // Misses only count: nothing else happens.
    EXPECT_EQ(screen->step, Fruit_TapingGame::Step::Playing);
    EXPECT_EQ(game.stackDepth(), 2u);
}

// The arcs and the falling pieces grow with the window like the launch
// points, so the round plays the same on every shape.
TEST(FruitTappingShapes, TheArcsRiseAndThePiecesFallTheSameOnEveryWindow) {
    std::vector<float> peaks;
    for (const eng::Size window : {eng::Size{640, 1136}, eng::Size{1080, 1920},
                                   eng::Size{1536, 2048}, eng::Size{1080, 2400}}) {
        SCOPED_TRACE(std::to_string(static_cast<int>(window.width)) + "x" +
                     std::to_string(static_cast<int>(window.height)));
        // Each window gets its own harness inside one test, because the peaks have to be compared
        // with each other and a parameterised test sees only one window at a time.
        GameHarness game(window);
        game.start(kit::StandIn::createScene("LevelScreen"));
        game.director().random().seed(kSeed);
        SceneManager::OnFruit_TapingGame();
        game.stepFrames(1);
        auto* screen = game.runningLayer<Fruit_TapingGame>();
        ASSERT_NE(screen, nullptr);
        eng::Sprite* first = screen->fruits[0];
        while (screen->stateOf(0) != State::InFlight) game.stepFrames(1);
        // Copied at the moment of the throw: two more throws come during the 117 frames below, and
        // launchPoint then holds a later draw.
        const Vec2 top = screen->launchPoints[static_cast<std::size_t>(screen->launchPoint)];
        float peak = 0;
        // 117 frames are 1.95 s, the whole rise, so the highest position seen is the top of the
        // arc.
        for (int frame = 0; frame < 117; ++frame) {
            game.stepFrames(1);
            peak = std::max(peak, first->getPositionY());
        }
        // Dividing by the vertical factor brings the peak back to design units, the only form in
        // which different windows can be compared.
        peaks.push_back(peak / screen->factorY);
        EXPECT_GT(peak, top.y);

        // A slice at the peak: both pieces are below the window by the end of their fall.
        const eng::Rect b = first->getBoundingBox();
        const auto view = [&](Vec2 p) { return game.director().convertToUI(p); };
        game.press(view({b.minX() - 5, b.midY()}));
        game.moveTo(view({b.maxX() + 5, b.midY()}));
        game.release(view({b.maxX() + 5, b.midY()}));
        // The lowest top edge each piece reaches before it goes.
        std::map<std::string, float> lowestTop;
        // The pieces are gone from the layer after their fall, so their lowest point has to be
        // gathered frame by frame. The top edge is the one that counts: a piece is wholly below
        // the window only when that edge is under zero.
        for (int frame = 0; frame < 60 * 3; ++frame) {
            game.stepFrames(1);
            for (eng::Node* child : screen->getChildren()) {
                auto* sprite = dynamic_cast<eng::Sprite*>(child);
                if (!sprite || sprite->getFileName().find("_Brocoli_Pices_") == std::string::npos)
                    continue;
                const float topEdge = sprite->getBoundingBox().maxY();
                // emplace leaves an entry that is already there untouched, so the first sight of a
                // piece stores its edge and later frames can only lower it.
                auto [it, added] = lowestTop.emplace(sprite->getFileName(), topEdge);
                if (!added) it->second = std::min(it->second, topEdge);
            }
        }
        EXPECT_EQ(lowestTop.size(), 2u);
        for (const auto& [file, topEdge] : lowestTop) EXPECT_LT(topEdge, 0) << file;
    }
    // The fruits start below the window by their own size, so the peaks
    // differ a little; an unscaled arc would lose some 50 design units.
    for (const float peak : peaks) EXPECT_NEAR(peak, peaks.front(), 8.0f);
}

// --- slicing -----------------------------------------------------------------------

TEST_P(FruitTapping, OnlyAMovingFingerSlicesAFlyingFruitOnceWhereverItCrossedIt) {
    struct Case {
        const char* what;
        std::function<void()> gesture;
        int slices;
    };
    // The gestures are functions so that box(0) is read when the case runs, after the round has
    // been opened again and the fruit is up, and not while the table is being built.
    const std::vector<Case> cases{
        {"a tap on the fruit",
         [this] {
             stroke({{box(0).midX(), box(0).midY()}});
         },
         0},
        {"a move that ends on the fruit",
         [this] {
             const eng::Rect b = box(0);
             stroke({{b.minX() - 40, b.midY()}, {b.midX(), b.midY()}});
         },
         1},
        {"a swipe that jumps across it between two events", [this] { swipeAcross(0); }, 1},
        {"a swipe beside it",
         [this] {
             const eng::Rect b = box(0);
             // The stroke spans the full width of the fruit but runs 5 units above its box, so
             // only the height keeps it from slicing.
             stroke({{b.minX() - 40, b.maxY() + 5}, {b.maxX() + 40, b.maxY() + 5}});
         },
         0},
        {"a second swipe over a fruit sliced already",
         [this] {
             swipeAcross(0);
             swipeAcross(0);
         },
         1},
        {"a swipe over a fruit back at rest",
         [this] {
             // The fruit stays where it is in the window and only its state changes, so the zero
             // shows that the state decides and not the position.
             screen->setState(0, State::AtRest);
             swipeAcross(0);
         },
         0},
        {"one move across two fruits",
         [this] {
             // only(0) has moved fruit 1 far away, so it is brought back here, shown and marked as
             // flying. The offset of 10 keeps the two boxes overlapping, and the line through the
             // middle of fruit 0 crosses both.
             fruit(1)->setVisible(true);
             screen->setState(1, State::InFlight);
             fruit(1)->setPosition(fruit(0)->getPosition() + Vec2(10, 10));
             swipeAcross(0);
         },
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        open(kSeed);
        flyUp(0);
        only(0);
        // The harness lives on through all cases and its sound count keeps growing, so each case
        // compares against the count at its start. slicedCount needs no such base, because every
        // case opens a new round.
        const int sounds = game.timesPlayed("FruitSlice.mp3");
        c.gesture();
        EXPECT_EQ(screen->slicedCount, c.slices);
        EXPECT_EQ(game.timesPlayed("FruitSlice.mp3") - sounds, c.slices);
        EXPECT_EQ(screen->sliceCountLabel->getString(), std::to_string(c.slices));
    }
}

TEST_P(FruitTapping, ASliceShowsBladeSplashBubblesAndTwoPiecesAndTheFruitIsNeverMissed) {
    flyUp(0);
    only(0);
    // Box and position are taken before the swipe, since slicing sets the fruit's rotation back to
    // 0 and its box could then differ.
    const eng::Rect b = box(0);
    const Vec2 at = fruit(0)->getPosition();
    const float fm = screen->factorMin;
    swipeAcross(0);

    EXPECT_EQ(screen->stateOf(0), State::JustSliced);
    EXPECT_EQ(fruit(0)->getRotation(), 0);
    const auto blades = layerSprites("FruitTapping_blade.png");
    ASSERT_EQ(blades.size(), 1u);
    EXPECT_EQ(blades[0]->getLocalZOrder(), 1010);
    const auto splashes = layerSprites("FruitTapping_Green.png");  // the broccoli's
    ASSERT_EQ(splashes.size(), 1u);
    EXPECT_EQ(splashes[0]->getPosition(), at);
    EXPECT_EQ(splashes[0]->getOpacity(), 180);
    ASSERT_NE(screen->lastParticle, nullptr);
    EXPECT_EQ(screen->lastParticle->getPosition(), at);
    EXPECT_EQ(screen->lastParticle->getLocalZOrder(), 500);
    // The pieces start either side of where the finger left the fruit.
    const auto first = layerSprites("VegitableCutting_Brocoli_Pices_1.png");
    const auto second = layerSprites("VegitableCutting_Brocoli_Pices_2.png");
    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(second.size(), 1u);
    // The stroke ends 5 units beyond the box, yet the pieces are placed around the box's right
    // edge: what counts is where the path left the fruit, not where the finger stopped. Each piece
    // lies 60 scaled units to one side of it.
    EXPECT_NEAR(first[0]->getPositionX(), b.maxX() - 60 * fm, 0.01);
    EXPECT_NEAR(second[0]->getPositionX(), b.maxX() + 60 * fm, 0.01);
    EXPECT_FALSE(first[0]->isVisible());

    game.stepSeconds(0.3);
    EXPECT_FALSE(fruit(0)->isVisible());
    EXPECT_TRUE(first[0]->isVisible());
    EXPECT_TRUE(layerSprites("FruitTapping_blade.png").empty());
    game.stepSeconds(0.8);
    EXPECT_EQ(screen->stateOf(0), State::AtRest);
    // Another full flight time passes, longer than what was left of the original throw. A landing
    // that was still pending would have been counted as a miss by now.
    game.stepSeconds(kFlight);
    EXPECT_EQ(screen->missedCount, 0);
    EXPECT_TRUE(layerSprites("FruitTapping_Green.png").empty());
}

// --- the end of the round ----------------------------------------------------------

TEST_P(FruitTapping, TheTwentiethSliceOpensThePopupAtOnceAndStopsTheThrows) {
    sliceTheTwentieth();
    EXPECT_EQ(screen->step, Fruit_TapingGame::Step::Result);
    EXPECT_EQ(screen->slicedCount, 20);  // the second fruit in the same move was put away first
    EXPECT_EQ(game.timesPlayed("FruitSlice.mp3"), 1);
    EXPECT_EQ(game.timesPlayed("LEVEL COMPLETE SPARKLE_COMMON.mp3"), 1);
    // The step and the counts have changed within the stroke itself, but the popup is checked
    // after one frame has run.
    game.stepFrames(1);
    EXPECT_TRUE(screen->resultPopup->isVisible());
    EXPECT_TRUE(screen->dimLayer->isVisible());
    EXPECT_EQ(screen->dimLayer->getOpacity(), 190);
    EXPECT_EQ(screen->popupScoreLabel->getString(), "20");
    EXPECT_EQ(screen->popupMissedLabel->getString(), std::to_string(screen->missedCount));
    EXPECT_FALSE(screen->touchEnabled());
    EXPECT_EQ(screen->awaitedGesture().kind, kit::Gesture::Kind::None);
    // Starts at 1 because fruit 0 is the one just sliced; the others have been put away far
    // outside the window.
    for (int i = 1; i < Fruit_TapingGame::kFruits; ++i)
        EXPECT_EQ(fruit(i)->getPosition(), Vec2(1000, 10000));
    // The last slice still shows its effects where the fruit was.
    EXPECT_EQ(layerSprites("FruitTapping_blade.png").size(), 1u);

    const int thrown = screen->nextFruit;
    const int missed = screen->missedCount;
    // 4 s is long enough for four more throws at 0.9 s each and for a fruit in the air to finish
    // its 3.91 s flight, so unchanged counts mean that both have really stopped.
    game.stepSeconds(4);
    EXPECT_EQ(screen->nextFruit, thrown);
    EXPECT_EQ(screen->missedCount, missed);
    EXPECT_TRUE(screen->touchEnabled());
    for (const eng::Sprite* star : screen->stars) EXPECT_TRUE(star->isVisible());
    EXPECT_FLOAT_EQ(screen->stars[1]->getScale(), 1.0f);
    EXPECT_FLOAT_EQ(screen->resultPopup->getScale(), screen->factorMin * 1.125f);
}

// Each caption of the result ends a gap before its number starts, the same
// gap in both rows.
TEST_P(FruitTapping, TheResultRowsLeaveTheSameGapBeforeTheirNumbers) {
    sliceTheTwentieth();
    game.stepSeconds(1);
    // Finds a caption by its text among the popup's direct children. It gives null when there is
    // none, so both results are asserted before they are used.
    const auto caption = [this](const std::string& text) -> const eng::Label* {
        for (const eng::Node* child : screen->resultPopup->getChildren())
            if (const auto* label = dynamic_cast<const eng::Label*>(child);
                label && label->getString() == text)
                return label;
        return nullptr;
    };
    const eng::Label* score = caption("Score:");
    const eng::Label* missed = caption("Missed:");
    ASSERT_NE(score, nullptr);
    ASSERT_NE(missed, nullptr);
    // Both gaps are measured between boxes on the screen, from the right edge of the caption to
    // the left edge of its number.
    const float scoreGap =
        kit::screenBox(*screen->popupScoreLabel).minX() - kit::screenBox(*score).maxX();
    const float missedGap =
        kit::screenBox(*screen->popupMissedLabel).minX() - kit::screenBox(*missed).maxX();
    EXPECT_GT(scoreGap, 0) << "the score touches its caption";
    EXPECT_NEAR(scoreGap, missedGap, 1.0f);
}

TEST_P(FruitTapping, ThePopupHandsOverOnceAfter46SecondsWithTheSoundsStopped) {
    sliceTheTwentieth();
    const std::size_t depth = game.stackDepth();
    const auto stopsAll = [this] {
        const auto& events = game.audio().events();
        return std::count_if(events.begin(), events.end(), [](const auto& e) {
            return e.kind == eng::RecordingAudioPlayer::Kind::EffectsStopAll;
        });
    };
    const auto stopsBefore = stopsAll();
    // The two steps close in on the 4.6 s: nothing may have happened at 4.55 s, and the new scene
    // must be there at 4.65 s.
    game.stepSeconds(4.55);
    EXPECT_EQ(game.stackDepth(), depth);
    game.stepSeconds(0.1);
    ASSERT_EQ(game.stackDepth(), depth + 1);
    EXPECT_EQ(game.topLayerName(), "FruitCuttingScreen");
    EXPECT_EQ(game.hostCallCount("IntertialCall"), 1);
    EXPECT_EQ(stopsAll(), stopsBefore + 1);

    // Back on top, the sparkles go on but the hand-off never comes again.
    game.director().popScene();
    game.stepFrames(1);
    // The same pointer shows that the round was kept under the new scene and not built again, so
    // the 10 s below, more than twice the delay, really test for a second hand-off.
    ASSERT_EQ(game.runningLayer<Fruit_TapingGame>(), screen);
    game.stepSeconds(10);
    EXPECT_EQ(game.stackDepth(), depth);
    EXPECT_EQ(game.hostCallCount("IntertialCall"), 1);
    EXPECT_GT(screen->resultPopup->getNumberOfRunningActions(), 0u);
}

TEST_P(FruitTapping, SkipAndBackWorkDuringPlayAndRestUnderThePopupButTheBackKeyAlways) {
    const auto tap = [this](const eng::Node* node) { game.tap(GameHarness::viewOf(node)); };
    game.stepSeconds(2);
    tap(screen->backButton);
    EXPECT_EQ(game.hostCallCount("GoBack"), 1);
    EXPECT_EQ(game.timesPlayed("MenuOpen.mp3"), 1);
    EXPECT_EQ(game.stackDepth(), 2u);

    tap(screen->skipButton);
    EXPECT_EQ(game.timesPlayed("MenuOpen.mp3"), 2);
    ASSERT_EQ(game.stackDepth(), 3u);
    EXPECT_EQ(game.topLayerName(), "FruitCuttingScreen");
    EXPECT_EQ(game.hostCallCount("IntertialCall"), 1);

    // Opening again resets the round but not the harness's counts of host calls, so GoBack is
    // expected to stay at 1 below rather than to be 0.
    open(kSeed);
    sliceTheTwentieth();
    game.stepSeconds(1);  // the popup is up and touch is on again
    // Touch must be on before the taps; otherwise they would fail for that reason alone and say
    // nothing about the buttons resting under the popup.
    ASSERT_TRUE(screen->touchEnabled());
    tap(screen->backButton);
    tap(screen->skipButton);
    EXPECT_EQ(game.hostCallCount("GoBack"), 1);
    EXPECT_EQ(game.stackDepth(), 2u);
    game.pressBack();
    EXPECT_EQ(game.hostCallCount("GoBack"), 2);
}

// --- autoplay ------------------------------------------------------------------------

TEST_P(FruitTapping, TheAutoplaySlicesTwentyByRealSwipesWithoutTouchingAButton) {
    autoplay::registerSceneSolvers();
    InputQueue input;
    std::ostringstream out;
    autoplay::Player player(input, GameHarness::kFrame, out);
    // The limit is 2400 frames, or 40 s. Twenty throws at 0.9 s take 18 s and the popup another
    // 4.6 s, so there is room for some misses, while a player that gets stuck still ends the test.
    for (int frame = 0; frame < 60 * 40 && !player.finished(); ++frame) {
        testing_support::programFrame(game, input, &player);
    }
    EXPECT_NE(out.str().find(": FruitCuttingScreen\n"), std::string::npos) << out.str();
    EXPECT_EQ(screen->slicedCount, 20);
    EXPECT_EQ(game.timesPlayed("FruitSlice.mp3"), 20);
    // Skip and back both play this sound, so a count of zero shows that the next scene was reached
    // through the popup and not by skipping.
    EXPECT_EQ(game.timesPlayed("MenuOpen.mp3"), 0);
    EXPECT_EQ(game.hostCallCount("GoBack"), 0);
}

// Every TEST_P above runs once for each of these windows, from a 3:4 shape to a tall 9:20 one,
// which is why positions and sizes are checked through the layer's factors and not as fixed
// numbers.
INSTANTIATE_TEST_SUITE_P(Windows, FruitTapping,
                         ::testing::Values(eng::Size{640, 1136}, eng::Size{1536, 2048},
                                           eng::Size{1080, 2400}),
                         windowName);

}  // namespace

KITCHEN_PLAY_SCENE_CONTRACT(
    FruitTapping, [] { SceneManager::OnFruit_TapingGame(); }, 40);
