#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/SceneManager.h"
#include "engine/base/Random.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Texture.h"
#include "host/autoplay/Player.h"
#include "scenes/common/SceneNames.h"
#include "scenes/common/StandInScene.h"
#include "scenes/sorting/CollectToolScreen.h"
#include "scenes/sorting/MatchAndShadow.h"
#include "tests/support/GameHarness.h"
#include "tests/support/ProgramFrame.h"
#include "tests/support/WindowShapes.h"

namespace {

using testing_support::windowName;

using eng::Vec2;
using testing_support::GameHarness;

const eng::Size kDesignWindow{640, 1136};
const eng::Size kWideWindow{1536, 2048};  // relatively wider than the design
const eng::Size kTallWindow{1080, 2400};  // relatively taller than the design

// A game at the parameter's window size, started on a level list stand-in.
class SortingTest : public ::testing::TestWithParam<eng::Size> {
protected:
    SortingTest() : game(GetParam()) { game.start(kit::StandIn::createScene("LevelScreen")); }

    static Vec2 view(const eng::Node* node) { return GameHarness::viewOf(node); }
    static Vec2 view(const eng::Node* parent, Vec2 local) {
        return GameHarness::viewOf(parent, local);
    }
    // Where a sprite's picture is not clear, in window pixels: what the child
    // sees of it (for sprites that are not turned).
    static eng::Rect drawnBox(const eng::Sprite* sprite) {
        const eng::Texture* picture = sprite->getTexture();
        const eng::PixelBox seen = picture->visibleBox();
        const auto height = static_cast<float>(picture->height());
        const eng::AffineTransform toWorld = sprite->nodeToWorldTransform();
        const Vec2 a = toWorld.apply({static_cast<float>(seen.left), height - seen.bottom});
        const Vec2 b = toWorld.apply({static_cast<float>(seen.right), height - seen.top});
        return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
    }
    // A finger path of a few points from a to b.
    static std::vector<Vec2> path(Vec2 a, Vec2 b) { return GameHarness::path(a, b, 4); }
    // The back button press must ask the host once and leave the stack alone.
    void expectBackButtonAsksHost(const eng::Node* backButton) {
        const int before = game.hostCallCount("GoBack");
        const std::size_t depth = game.stackDepth();
        const int menuSounds = game.timesPlayed("MenuOpen.mp3");
        game.tap(view(backButton));
        game.stepFrames(1);
        EXPECT_EQ(game.hostCallCount("GoBack"), before + 1);
        EXPECT_EQ(game.stackDepth(), depth);
        EXPECT_EQ(game.timesPlayed("MenuOpen.mp3"), menuSounds + 1);
    }

    GameHarness game;
};

// --- collect the tools -----------------------------------------------------------

class CollectTools : public SortingTest {
protected:
    CollectTools() { open(); }
    void SetUp() override { ASSERT_NE(screen, nullptr); }

    void open() {
        SceneManager::OnCollectToolScreen();
        game.stepFrames(2);
        screen = game.runningLayer<CollectToolScreen>();
    }
    // A fresh visit, after whatever the test played before.
    void reopen() {
        game.director().popToRootScene();
        game.stepFrames(1);
        open();
        ASSERT_NE(screen, nullptr);
    }

    using Step = CollectToolScreen::Step;
    static constexpr std::size_t kRollingPin = CollectToolScreen::kRollingPin;

    void openBox() {
        game.tap(view(screen->toolBox));
        game.stepSeconds(1.2);
    }
    Vec2 toolView(std::size_t slot) { return view(screen->boxToolOfSlot(slot)); }
    Vec2 zoneView(std::size_t slot) {
        return view(screen->toolPlate, screen->slotMarkers[slot]->getPosition());
    }
    // Drags a tool from the box onto its slot and waits for the next hint.
    void collect(std::size_t slot) {
        game.drag(path(toolView(slot), zoneView(slot)));
        waitAfterPlacing(slot);
    }
    // The last long tool and the last tool send the tray up first (1.3 s).
    void waitAfterPlacing(std::size_t slot) { game.stepSeconds(slot >= 3 ? 1.5 : 0.5); }
    void collectAll() {
        for (std::size_t slot = 0; slot < 5; ++slot) collect(slot);
        game.stepSeconds(1);
    }
    // The box hand points at a tool: above-right of a long tool, on the rolling pin.
    void expectBoxHandOn(std::size_t slot) {
        ASSERT_TRUE(screen->boxHand->isVisible());
        const Vec2 hand = screen->boxHand->getPosition();
        const Vec2 tool = screen->boxToolOfSlot(slot)->getPosition();
        const float handOffsetX = slot == kRollingPin ? 0.0f : 50.0f;
        const float bobReach = slot == kRollingPin ? 0.0f : 20.5f;
        EXPECT_NEAR(hand.x - tool.x, handOffsetX, bobReach);
    }
    // The published gesture is a drag of `from` onto slot's zone.
    void expectDragOnto(const eng::Node* from, std::size_t slot) {
        const kit::Gesture& gesture = screen->awaitedGesture();
        EXPECT_EQ(gesture.kind, kit::Gesture::Kind::Drag);
        EXPECT_EQ(gesture.target.get(), from);
        EXPECT_EQ(gesture.destination.get(), screen->slotMarkers[slot]);
    }

    CollectToolScreen* screen = nullptr;
};

TEST_P(CollectTools, OpenCollectFiveCloseAndHandOverToTheShadows) {
    EXPECT_EQ(screen->step, Step::AwaitBoxOpen);
    EXPECT_TRUE(screen->boxHand->isVisible());
    EXPECT_EQ(screen->awaitedGesture().kind, kit::Gesture::Kind::Tap);
    EXPECT_EQ(screen->awaitedGesture().target.get(), screen->toolBox);

    game.tap(view(screen->toolBox));
    EXPECT_EQ(screen->step, Step::BoxOpening);
    EXPECT_EQ(screen->toolBox->getFileName(), "Collect_ToolsScreen_open_box.png");
    EXPECT_EQ(game.timesPlayed("BoxOPenClose.mp3"), 1);
    for (const eng::Sprite* tool : screen->boxTools) EXPECT_TRUE(tool->isVisible());
    game.stepSeconds(1.2);
    EXPECT_EQ(screen->toolPlate->getPosition(), screen->stretched({320, 345}));
    EXPECT_EQ(screen->step, Step::AwaitLongTool);

    for (std::size_t slot = 0; slot < CollectToolScreen::kSlots; ++slot) {
        SCOPED_TRACE(slot);
        expectBoxHandOn(slot);
        expectDragOnto(screen->boxToolOfSlot(slot), slot);

        game.drag(path(toolView(slot), zoneView(slot)));
        EXPECT_EQ(screen->step, Step::Placed);
        EXPECT_EQ(screen->toolSlot, slot);
        EXPECT_EQ(screen->toolShadows[slot]->getOpacity(), 0);
        EXPECT_EQ(screen->plateTools[slot]->getPosition(),
                  screen->slotMarkers[slot]->getPosition());
        EXPECT_FALSE(screen->touchListener->isEnabled());
        ASSERT_NE(screen->lastParticle, nullptr);
        EXPECT_EQ(screen->lastParticle->getParent(), screen->toolPlate);
        waitAfterPlacing(slot);
    }
    // Every placement praised: voice and sparkle sound in turn.
    EXPECT_EQ(game.timesPlayed("awesome.mp3"), 1);
    EXPECT_EQ(game.timesPlayed("particle.mp3"), 2);

    game.stepSeconds(1);
    EXPECT_EQ(screen->step, Step::AwaitBoxClose);
    EXPECT_EQ(screen->awaitedGesture().kind, kit::Gesture::Kind::Tap);
    EXPECT_GE(drawnBox(screen->toolPlate).minX(), GetParam().width) << "the tray is still in sight";
    for (std::size_t decoy : {4, 6, 7}) EXPECT_TRUE(screen->boxTools[decoy]->isVisible());

    game.tap(view(screen->toolBox));
    EXPECT_EQ(screen->step, Step::BoxClosed);
    EXPECT_EQ(screen->toolBox->getFileName(), "Collect_ToolsScreen_close_box.png");
    for (std::size_t decoy : {4, 6, 7}) EXPECT_FALSE(screen->boxTools[decoy]->isVisible());
    const std::size_t depth = game.stackDepth();
    game.stepSeconds(0.9);
    EXPECT_EQ(game.stackDepth(), depth);
    game.stepSeconds(0.2);
    EXPECT_EQ(game.stackDepth(), depth + 1);
    EXPECT_EQ(game.topLayerName(), "MatchAndShadow");
}

TEST_P(CollectTools, OnlyAToolsOwnZoneTakesIt) {
    openBox();
    for (std::size_t slot = 0; slot < CollectToolScreen::kSlots; ++slot) {
        SCOPED_TRACE(slot);
        const Vec2 own = screen->slotMarkers[slot]->getPosition();
        game.press(toolView(slot));
        game.stepFrames(1);
        // While carried, the tray hand and the gesture show the copy's way to its zone.
        EXPECT_TRUE(screen->plateHand->isVisible());
        EXPECT_FALSE(screen->boxHand->isVisible());
        expectDragOnto(screen->plateTools[slot], slot);
        for (std::size_t other = 0; other < CollectToolScreen::kSlots; ++other) {
            if (other == slot) continue;
            // The far side of the other zone, away from this tool's own.
            const Vec2 at = screen->slotMarkers[other]->getPosition();
            const Vec2 away = at - own;
            game.moveTo(view(screen->toolPlate, at + away * (20 / away.length())));
            game.stepFrames(1);
            EXPECT_EQ(screen->step, Step::Dragging) << "taken by zone " << other;
            EXPECT_EQ(screen->toolShadows[slot]->getOpacity(), 200);
        }
        game.moveTo(zoneView(slot));
        EXPECT_EQ(screen->step, Step::Placed);
        EXPECT_EQ(screen->toolSlot, slot);
        game.release(zoneView(slot));
        waitAfterPlacing(slot);
    }
}

// A tool lifted short of its zone goes back into the box, and the hand goes
// back with it: it points at the tool again, never at the emptied slot.
TEST_P(CollectTools, AToolLiftedBeforeItsZoneGoesBackIntoTheBoxAndTheHandToo) {
    for (const std::size_t slot : {std::size_t{1}, kRollingPin}) {
        SCOPED_TRACE(slot);
        reopen();
        openBox();
        const Vec2 halfway = toolView(slot) + (zoneView(slot) - toolView(slot)) * 0.5f;
        game.press(toolView(slot));
        game.stepFrames(1);
        EXPECT_EQ(screen->step, Step::Dragging);
        EXPECT_TRUE(screen->plateTools[slot]->isVisible());
        EXPECT_TRUE(screen->toolShadows[slot]->isVisible());
        EXPECT_FALSE(screen->boxToolOfSlot(slot)->isVisible());
        game.moveTo(halfway);
        game.stepFrames(1);
        game.release(halfway);
        game.stepFrames(1);
        EXPECT_TRUE(screen->boxToolOfSlot(slot)->isVisible());
        EXPECT_FALSE(screen->plateTools[slot]->isVisible());
        EXPECT_FALSE(screen->toolShadows[slot]->isVisible());
        EXPECT_FALSE(screen->plateHand->isVisible()) << "the hand bobs over the empty slot";
        expectBoxHandOn(slot);
        expectDragOnto(screen->boxToolOfSlot(slot), slot);

        game.drag(path(toolView(slot), zoneView(slot)));
        EXPECT_EQ(screen->step, Step::Placed);
        EXPECT_EQ(screen->toolSlot, slot);
    }
}

// A swipe that starts on empty space carries nothing, even toward the slot of
// the tool that went back: it must not fill the slot and strand the tool.
TEST_P(CollectTools, ASwipeFromEmptySpacePlacesNothing) {
    openBox();
    const Vec2 halfway = toolView(1) + (zoneView(1) - toolView(1)) * 0.5f;
    game.drag(path(toolView(1), halfway));
    ASSERT_TRUE(screen->boxTools[1]->isVisible());

    const Vec2 emptySpace = view(screen->toolPlate, screen->slotMarkers[1]->getPosition()) +
                            Vec2{0, 0.25f * GetParam().height};
    game.drag(path(emptySpace, zoneView(1)));
    EXPECT_EQ(screen->toolShadows[1]->getOpacity(), 200) << "the slot was filled";
    EXPECT_NE(screen->step, Step::Placed);
    EXPECT_EQ(game.timesPlayed("awesome.mp3"), 0);

    game.drag(path(toolView(1), zoneView(1)));
    EXPECT_EQ(screen->step, Step::Placed) << "the tool in the box can still be taken";
}

TEST_P(CollectTools, TheToolHintWaitsForTheTrayAtItsWorkingHeight) {
    game.tap(view(screen->toolBox));
    game.stepSeconds(0.8);  // the tray is still sliding in
    EXPECT_FALSE(screen->boxHand->isVisible());
    game.stepSeconds(0.4);
    EXPECT_TRUE(screen->boxHand->isVisible());
    EXPECT_NEAR(screen->boxHand->getPositionX() - screen->boxTools[0]->getPositionX(), 50, 20.5);

    // Anywhere else the hint skips the long tools for the rolling pin...
    screen->toolPlate->setPositionY(screen->toolPlate->getPositionY() + 1);
    screen->step = Step::AwaitLongTool;
    screen->HandMoveCall();
    EXPECT_EQ(screen->boxHand->getPosition(), screen->boxToolOfSlot(kRollingPin)->getPosition());
    // ...and without it the tray leaves and the closing hint follows.
    screen->boxToolOfSlot(kRollingPin)->setVisible(false);
    screen->step = Step::AwaitLongTool;
    screen->HandMoveCall();
    EXPECT_EQ(screen->step, Step::ClosingHint);
    game.stepSeconds(1);
    EXPECT_EQ(screen->step, Step::AwaitBoxClose);
}

// Raised for the rolling pin, the tray stands over the emptied back shelf:
// the pin and the decoys on the front tray stay in sight, and the tray stays
// over the box instead of running to the window's edge.
TEST_P(CollectTools, TheRaisedTrayLeavesThePinAndTheDecoysInSight) {
    openBox();
    for (std::size_t slot = 0; slot < CollectToolScreen::kLongTools; ++slot) collect(slot);
    ASSERT_EQ(screen->step, Step::AwaitLyingTool);
    const eng::Rect tray = drawnBox(screen->toolPlate);
    for (const std::size_t tool :
         {std::size_t{4}, std::size_t{5}, std::size_t{6}, std::size_t{7}}) {
        const eng::Rect seen = drawnBox(screen->boxTools[tool]);
        EXPECT_FALSE(tray.intersectsRect(seen))
            << screen->boxTools[tool]->getFileName() << " is under the tray";
    }
    const eng::Rect box = drawnBox(screen->toolBox);
    EXPECT_GE(tray.minX(), box.minX());
    EXPECT_LE(tray.maxX(), box.maxX());

    collect(kRollingPin);
    game.stepSeconds(1);
    EXPECT_EQ(screen->step, Step::AwaitBoxClose);
}

TEST_P(CollectTools, BackButtonAsksTheHostAtEveryStep) {
    const std::vector<std::pair<const char*, std::function<void()>>> steps{
        {"waiting for the box tap", [] {}},
        {"box open", [this] { openBox(); }},
        {"tool lifted early",
         [this] {
             openBox();
             game.tap(toolView(0));
         }},
        {"tray up for the rolling pin",
         [this] {
             openBox();
             for (std::size_t slot = 0; slot < 4; ++slot) collect(slot);
         }},
        {"waiting for the closing tap",
         [this] {
             openBox();
             collectAll();
         }},
        {"box closed",
         [this] {
             openBox();
             collectAll();
             game.tap(view(screen->toolBox));
         }},
    };
    for (const auto& [name, reach] : steps) {
        SCOPED_TRACE(name);
        reopen();
        reach();
        expectBackButtonAsksHost(screen->backButton);
    }
    // While a placed tool settles the touch is off; the back key still works.
    reopen();
    openBox();
    game.drag(path(toolView(0), zoneView(0)));
    ASSERT_FALSE(screen->touchListener->isEnabled());
    const int before = game.hostCallCount("GoBack");
    game.pressBack();
    EXPECT_EQ(game.hostCallCount("GoBack"), before + 1);
}

// --- match the shadow ------------------------------------------------------------

class MatchShadow : public SortingTest {
protected:
    // A seed whose first draw starts the given stage.
    static uint32_t seedStartingWith(int stage) {
        for (uint32_t seed = 1;; ++seed)
            if (static_cast<int>(eng::RandomSource(seed).next() % 3) == stage) return seed;
    }
    void open(uint32_t seed) {
        game.director().random().seed(seed);
        SceneManager::OnMatchAndShadow();
        game.stepFrames(2);
        screen = game.runningLayer<MatchAndShadow>();
        ASSERT_NE(screen, nullptr);
        game.stepSeconds(0.4);  // the curtain fades
    }
    // A fresh visit, after whatever the test played before.
    void reopen(uint32_t seed) {
        game.director().popToRootScene();
        game.stepFrames(1);
        open(seed);
    }
    int stage() { return screen->stagesPlayed.back(); }
    Vec2 shadowView(std::size_t i) { return view(screen->shadows[i]); }
    void place(std::size_t i) {
        game.drag(path(view(screen->trayObjects[i]), shadowView(i)));
        game.stepSeconds(0.2);
    }
    // Plays the current stage; the two-slot tray offers 1 and 2, then 3 and 4.
    void playStage() {
        const bool threeObjects = stage() == 2;
        for (std::size_t i = 0; i < (threeObjects ? 3u : 4u); ++i) place(i);
    }
    bool onScreen(const eng::Sprite* sprite) {
        const eng::Rect box = sprite->getBoundingBox();
        const eng::Node* parent = sprite->getParent();
        const Vec2 low = parent->convertToWorldSpace(box.origin);
        const Vec2 high = parent->convertToWorldSpace({box.maxX(), box.maxY()});
        const eng::Size window = game.director().getWinSize();
        return high.x > 0 && low.x < window.width && high.y > 0 && low.y < window.height;
    }

    MatchAndShadow* screen = nullptr;
};

TEST_P(MatchShadow, ThreeStagesInRandomOrderThenVegetableCutting) {
    std::set<std::vector<int>> orders;
    for (int first = 0; first < 3; ++first) {
        SCOPED_TRACE(first);
        reopen(seedStartingWith(first));
        EXPECT_EQ(stage(), first);
        const std::size_t depth = game.stackDepth();
        for (int stagesDone = 1; stagesDone <= 3; ++stagesDone) {
            const int cheers = game.timesPlayed("cheer_star.mp3");
            playStage();
            EXPECT_EQ(game.timesPlayed("cheer_star.mp3"), cheers + 1);
            EXPECT_FALSE(screen->touchListener->isEnabled());
            if (stagesDone < 3) game.stepSeconds(3.7);
        }
        const std::vector<int> order = screen->stagesPlayed;
        EXPECT_EQ(std::set<int>(order.begin(), order.end()), (std::set<int>{0, 1, 2}));
        orders.insert(order);
        ASSERT_NE(screen->lastParticle, nullptr);
        EXPECT_EQ(screen->lastParticle->getPosition(),
                  Vec2(320 * screen->factorX, 1050 * screen->factorY));

        game.stepSeconds(3.2);
        EXPECT_EQ(game.stackDepth(), depth);
        game.stepSeconds(0.4);
        EXPECT_EQ(game.stackDepth(), depth + 1);
        EXPECT_EQ(game.topLayerName(), "VegCuttingScreen");
        // A fresh visit waits underneath.
        EXPECT_EQ(screen->stagesPlayed.size(), 1u);
    }
    EXPECT_EQ(orders.size(), 3u);
}

TEST_P(MatchShadow, ACopyIsPlacedOnlyOnItsOwnShadow) {
    open(seedStartingWith(0));
    game.press(view(screen->trayObjects[0]));
    for (std::size_t other = 1; other < 4; ++other) {
        game.stepFrames(1);
        game.moveTo(shadowView(other));
    }
    game.stepFrames(1);
    for (const eng::Sprite* shadow : screen->shadows) EXPECT_TRUE(shadow->isVisible());
    EXPECT_EQ(game.timesPlayed("ClockSound.mp3"), 0);
    game.release(shadowView(3));
    EXPECT_TRUE(screen->trayObjects[0]->isVisible());
    EXPECT_FALSE(screen->dragSprite->isVisible());
    EXPECT_FALSE(screen->dragging.carrying());

    // With object 1's target area under the finger too, object 2 still goes
    // to its own shadow and leaves shadow 1 waiting.
    screen->targets[1]->setPosition(screen->targets[0]->getPosition());
    game.drag(path(view(screen->trayObjects[1]), shadowView(0)));
    EXPECT_TRUE(screen->shadows[0]->isVisible());
    EXPECT_FALSE(screen->shadows[1]->isVisible());
    EXPECT_TRUE(screen->targets[1]->isVisible());
    EXPECT_EQ(game.timesPlayed("ClockSound.mp3"), 1);
}

// A placed object stays on its shadow and is never offered again, whatever
// order the child places them in; the stage ends with its last object.
TEST_P(MatchShadow, APlacedObjectIsNeverOfferedAgainAndAnyOrderEndsTheStage) {
    struct Order {
        int stage;
        std::vector<std::size_t> objects;
    };
    const std::vector<Order> orders{
        {0, {0, 1, 3, 2}}, {1, {1, 0, 3, 2}}, {1, {0, 1, 2, 3}}, {2, {1, 0, 2}}};
    for (const auto& [firstStage, objects] : orders) {
        SCOPED_TRACE(testing::Message()
                     << "stage " << firstStage << " order " << testing::PrintToString(objects));
        reopen(seedStartingWith(firstStage));
        const int cheers = game.timesPlayed("cheer_star.mp3");
        std::vector<std::size_t> placed;
        for (const std::size_t object : objects) {
            EXPECT_EQ(game.timesPlayed("cheer_star.mp3"), cheers) << "the stage ended early";
            ASSERT_TRUE(screen->trayObjects[object]->isVisible()) << object + 1 << " not offered";
            const Vec2 whereItLay = view(screen->trayObjects[object]);
            place(object);
            placed.push_back(object);
            EXPECT_FALSE(screen->shadows[object]->isVisible());
            for (const std::size_t done : placed)
                EXPECT_FALSE(screen->trayObjects[done]->isVisible())
                    << done + 1 << " is in the tray again";
            if (placed.size() == objects.size()) break;

            const kit::Gesture& next = screen->awaitedGesture();
            ASSERT_EQ(next.kind, kit::Gesture::Kind::Drag);
            const auto offered = std::find(screen->trayObjects.begin(), screen->trayObjects.end(),
                                           next.target.get());
            ASSERT_NE(offered, screen->trayObjects.end());
            EXPECT_TRUE(
                screen->shadows[static_cast<std::size_t>(offered - screen->trayObjects.begin())]
                    ->isVisible())
                << "the hint offers a placed object";
            // Pressing where a placed object of the second pair lay picks
            // nothing up (the second pair lies where the first did).
            if (object < 2) continue;
            const int picks = game.timesPlayed("button_general.mp3");
            game.tap(whereItLay);
            game.stepFrames(1);
            EXPECT_EQ(game.timesPlayed("button_general.mp3"), picks);
        }
        EXPECT_EQ(game.timesPlayed("cheer_star.mp3"), cheers + 1);
        EXPECT_EQ(screen->step, MatchAndShadow::Step::StageDone);
    }
}

TEST_P(MatchShadow, TheLastStageShowsObjectElevenAndNeverItsFiller) {
    open(seedStartingWith(2));
    EXPECT_EQ(screen->shadows[0]->getFileName(), "MatchTheShadow_Object_Shadow_9.png");
    place(0);
    place(1);
    ASSERT_TRUE(screen->trayObjects[2]->isVisible());
    EXPECT_EQ(screen->trayObjects[2]->getFileName(), "MatchTheShadow_Object_11.png");
    EXPECT_EQ(screen->trayObjects[2]->getPosition(), Vec2(170, 120));
    EXPECT_TRUE(onScreen(screen->trayObjects[2]));
    EXPECT_FALSE(onScreen(screen->trayObjects[3]));
    EXPECT_FALSE(onScreen(screen->shadows[3]));
    const int cheers = game.timesPlayed("cheer_star.mp3");
    place(2);
    EXPECT_EQ(game.timesPlayed("cheer_star.mp3"), cheers + 1);
}

// Between the tray's two places nothing is picked up, in every stage: the
// turned spatula's bounding box reaches over that point, its picture does not.
TEST_P(MatchShadow, PressingBetweenTheObjectsMovesNothingVisible) {
    const Vec2 betweenMats{320, 120};
    for (int stage = 0; stage < MatchAndShadow::kStages; ++stage) {
        SCOPED_TRACE(stage);
        reopen(seedStartingWith(stage));
        if (stage == 2) {
            ASSERT_TRUE(screen->trayObjects[1]->getBoundingBox().containsPoint(betweenMats));
        }
        std::vector<std::pair<const eng::Node*, Vec2>> before;
        screen->forEachInDrawOrder(
            [&](eng::Node* node) { before.emplace_back(node, node->getPosition()); });
        const int picks = game.timesPlayed("button_general.mp3");
        game.press(view(screen->tray, betweenMats));
        game.stepFrames(1);
        game.moveTo(shadowView(0));
        game.stepFrames(1);
        game.release(shadowView(0));
        EXPECT_EQ(game.timesPlayed("button_general.mp3"), picks);
        for (const auto& [node, position] : before) {
            const bool seen = node->isVisible() && node->getOpacity() > 0;
            if (seen) {
                EXPECT_EQ(node->getPosition(), position);
            }
        }
        for (const eng::Sprite* shadow : screen->shadows) EXPECT_TRUE(shadow->isVisible());
    }
}

// The tray is scaled evenly; its objects must not be squashed on top of it.
TEST_P(MatchShadow, TrayObjectsKeepTheirShapeOnEveryWindow) {
    for (int stage = 0; stage < MatchAndShadow::kStages; ++stage) {
        reopen(seedStartingWith(stage));
        for (std::size_t i = 0; i < 2; ++i) {
            const eng::AffineTransform t = screen->trayObjects[i]->nodeToWorldTransform();
            const float wide = std::hypot(t.a, t.b);
            const float high = std::hypot(t.c, t.d);
            EXPECT_NEAR(high / wide, 1.0f, 1e-4f) << "stage " << stage << " object " << i + 1;
        }
    }
}

TEST_P(MatchShadow, BackButtonAsksTheHostAtAnyTime) {
    const std::vector<std::pair<const char*, std::function<void()>>> moments{
        {"curtain fading", [] {}},
        {"one object placed", [this] { place(0); }},
        {"objects three and four offered",
         [this] {
             place(0);
             place(1);
         }},
        {"second stage",
         [this] {
             playStage();
             game.stepSeconds(3.9);
         }},
    };
    for (const auto& [name, reach] : moments) {
        SCOPED_TRACE(name);
        game.director().popToRootScene();
        game.stepFrames(1);
        game.director().random().seed(seedStartingWith(0));
        SceneManager::OnMatchAndShadow();
        game.stepFrames(2);
        screen = game.runningLayer<MatchAndShadow>();
        ASSERT_NE(screen, nullptr);
        if (std::string(name) != "curtain fading") game.stepSeconds(0.4);
        reach();
        expectBackButtonAsksHost(screen->backButton);
    }
    // Between stages the touch is off; the back key still works.
    playStage();
    ASSERT_FALSE(screen->touchListener->isEnabled());
    const int before = game.hostCallCount("GoBack");
    game.pressBack();
    EXPECT_EQ(game.hostCallCount("GoBack"), before + 1);
}

// --- the autoplay solvers ----------------------------------------------------------

TEST_P(SortingTest, SolversPlayFromTheToolsThroughTheShadowsToVegetableCutting) {
    autoplay::registerSceneSolvers();
    InputQueue input;
    std::ostringstream out;
    autoplay::Player player(input, GameHarness::kFrame, out);
    SceneManager::OnCollectToolScreen();
    for (int frame = 0; frame < 60 * 60 && !player.finished(); ++frame) {
        testing_support::programFrame(game, input, &player);
    }
    const std::string log = out.str();
    EXPECT_NE(log.find(": CollectToolScreen\n"), std::string::npos) << log;
    EXPECT_NE(log.find(": MatchAndShadow\n"), std::string::npos) << log;
    EXPECT_NE(log.find(": VegCuttingScreen\n"), std::string::npos) << log;
}

const auto kWindows = ::testing::Values(kDesignWindow, kWideWindow, kTallWindow);
INSTANTIATE_TEST_SUITE_P(Windows, SortingTest, kWindows, windowName);
INSTANTIATE_TEST_SUITE_P(Windows, CollectTools, kWindows, windowName);
INSTANTIATE_TEST_SUITE_P(Windows, MatchShadow, kWindows, windowName);

}  // namespace
