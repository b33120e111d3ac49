/*
 * Plays the fridge and kitchen cleaning scenes through simulated touches and stepped time, then
 * checks their steps, sprites, sounds and scene stack. A common fixture owns the game and searches
 * the recorded audio events; the two scene fixtures open their scene on construction and add
 * helpers that each play one chore. The helpers have to be called in story order, because each
 * relies on the state the one before it left and steps time until its own animations are over.
 * Positions given in scene coordinates are turned into window points before they are touched, so
 * the same tests run at three window shapes. The last test lets the autoplay go through both
 * scenes, and the shared scene contract is instantiated for each.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/SceneManager.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Texture.h"
#include "host/autoplay/Player.h"
#include "scenes/cleaning/FridgeCleaning.h"
#include "scenes/cleaning/KitchenCleaning.h"
#include "scenes/common/SceneNames.h"
#include "scenes/common/StandInScene.h"
#include "tests/game/PlaySceneContract.h"
#include "tests/support/GameHarness.h"
#include "tests/support/ProgramFrame.h"
#include "tests/support/WindowShapes.h"

namespace {

using testing_support::windowName;

using eng::Vec2;
using testing_support::GameHarness;
using Audio = eng::RecordingAudioPlayer;

// Width over height is about 0.56 here, 0.75 for the wide window and 0.45 for the tall one, so the
// design lies between the two.
const eng::Size kDesignWindow{640, 1136};
const eng::Size kWideWindow{1536, 2048};  // relatively wider than the design
const eng::Size kTallWindow{1080, 2400};  // relatively taller than the design

// A game at the parameter's window size, started on a level list stand-in.
class CleaningTest : public ::testing::TestWithParam<eng::Size> {
protected:
    CleaningTest() : game(GetParam()) { game.start(kit::StandIn::createScene("LevelScreen")); }

    static Vec2 view(const eng::Node* node) { return GameHarness::viewOf(node); }
    // A node's point given in its parent's coordinates, as a window point.
    static Vec2 viewAt(const eng::Node* node, Vec2 inParent) {
        // A node's position is relative to its parent, so the parent does the conversion to world
        // space. The node itself would add its own offset a second time.
        return eng::Director::instance().convertToUI(
            node->getParent()->convertToWorldSpace(inParent));
    }
    static std::vector<Vec2> path(Vec2 a, Vec2 b, int steps = 8) {
        return testing_support::GameHarness::path(a, b, steps);
    }
    // Presses at `at` and makes `moves` small moves around it, finger kept down.
    void rubAt(Vec2 at, int moves) {
        game.press(at);
        // Even counts step 2 to the left and odd ones 2 to the right, so consecutive points differ
        // while the finger stays on the spot. The press wears nothing off, so `moves` is exactly
        // the number of rubbing moves.
        for (int i = 0; i < moves; ++i) game.moveTo(at + Vec2{i % 2 ? 2.0f : -2.0f, 0});
    }
    // Keeps the order of recording, so front() of the result is the oldest event and back() the
    // latest.
    std::vector<Audio::Event> eventsOf(Audio::Kind kind) {
        std::vector<Audio::Event> found;
        for (const Audio::Event& e : game.audio().events())
            if (e.kind == kind) found.push_back(e);
        return found;
    }
    // Counts the requests for a looping play of this file. One-shot plays of the same file are
    // left out by the loop flag.
    std::vector<Audio::Event> loopsStarted(const std::string& file) {
        std::vector<Audio::Event> found;
        for (const Audio::Event& e : eventsOf(Audio::Kind::EffectPlay))
            if (e.loop && e.file == file) found.push_back(e);
        return found;
    }
    // Looks for a stop of this very playback. A stop-all is another kind of event and does not
    // count, so a loop ended that way would fail the test.
    bool stopped(unsigned id) {
        const auto stops = eventsOf(Audio::Kind::EffectStop);
        return std::any_of(stops.begin(), stops.end(),
                           [id](const Audio::Event& e) { return e.id == id; });
    }

    // A base class member, so it is ready before the constructors of the derived fixtures open
    // their scene with it.
    GameHarness game;
};

// --- fridge cleaning ---------------------------------------------------------------

class Fridge : public CleaningTest {
protected:
    Fridge() { open(); }
    // The check sits here and not in the constructor, because GoogleTest's fatal assertions cannot
    // be used in constructors. When it fails, the test body is not run, so no test follows a null
    // screen.
    void SetUp() override { ASSERT_NE(screen, nullptr); }
    void open() {
        SceneManager::OnFridgeCleaning();
        game.stepFrames(2);
        screen = game.runningLayer<FridgeCleaning>();
    }
    // Numbers start at 1 as in the picture names, so item(1) is items[0]. Passing 0 would wrap to
    // a huge index.
    eng::Sprite* item(int k) { return screen->items[static_cast<std::size_t>(k - 1)]; }
    eng::Sprite* spot(int k) { return screen->spots[static_cast<std::size_t>(k - 1)]; }
    eng::Sprite* shadow(int k) { return screen->itemShadows[static_cast<std::size_t>(k - 1)]; }
    // Where a sprite's picture is not clear, in the fridge's pixels: what the
    // child sees of it, turned as the sprite is.
    eng::Rect drawnInFridge(const eng::Sprite* sprite) const {
        const eng::Texture* picture = sprite->getTexture();
        const eng::PixelBox seen = picture->visibleBox();
        const auto height = static_cast<float>(picture->height());
        const eng::AffineTransform toWorld = sprite->nodeToWorldTransform();
        const auto left = static_cast<float>(seen.left);
        const auto right = static_cast<float>(seen.right);
        // The visible box counts rows from the top of the picture, but node space has y going up,
        // so both edges are flipped. In a picture 100 high, rows 10 to 90 become top 90 and bottom
        // 10.
        const float top = height - static_cast<float>(seen.top);
        const float bottom = height - static_cast<float>(seen.bottom);
        // The limits start inside out, so the first corner replaces all four of them.
        float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
        // A turned sprite can have any of its corners as the outermost one, so all four are tried.
        // The result is the upright box around the turned one.
        for (const Vec2 corner :
             {Vec2{left, bottom}, Vec2{right, bottom}, Vec2{left, top}, Vec2{right, top}}) {
            // Goes from the sprite to the world and back into the fridge, which takes the window's
            // scaling out again. The boxes can then be compared with fixed numbers at each window
            // size.
            const Vec2 p = screen->fridge->convertToNodeSpace(toWorld.apply(corner));
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y);
            maxY = std::max(maxY, p.y);
        }
        return {minX, minY, maxX - minX, maxY - minY};
    }

    // Covers the whole entrance: after 0.6 seconds the bin is still on its way, after 1.5 it
    // stands at (500, 65).
    void waitForBin() { game.stepSeconds(1.5); }
    // The wait lets the fruit finish its flight. It matters for the last fruit, since the step
    // changes when that one lands and not when it is let go.
    void throwFruit(int k) {
        game.drag(path(view(item(k)), view(screen->dustbin)));
        game.stepSeconds(0.5);
    }
    // All six fruits in the bin; the bin leaves and the towel arrives.
    void throwAll() {
        waitForBin();
        for (int k = 1; k <= FridgeCleaning::kItems; ++k) throwFruit(k);
        game.stepSeconds(1.5);
    }
    // A tap is enough: the towel stays in hand after the finger lifts, so the strokes that follow
    // can start right on a spot.
    void takeTowel() {
        game.tap(view(screen->towel));
        game.stepFrames(1);
    }
    // Rubs a spot clean in one stroke and lifts.
    void cleanSpot(int k) {
        // Each move takes 2 off an opacity of 255. After 123 moves 9 is left and the spot still
        // shows; the 124th makes it clean.
        rubAt(view(spot(k)), 124);
        game.release(view(spot(k)));
        game.stepFrames(1);
    }
    // Needs throwAll() first, as the towel arrives only after the bin has left. Cleaning the last
    // spot is what starts the plate rising.
    void cleanAll() {
        takeTowel();
        for (int k = 1; k <= FridgeCleaning::kSpots; ++k) cleanSpot(k);
        game.stepSeconds(1);  // the plate rises
    }
    // Works once the plate has risen. The short wait lets the item settle on its shadow before its
    // position is read.
    void place(int k) {
        game.drag(path(view(item(k)), view(shadow(k))));
        game.stepSeconds(0.3);
    }

    FridgeCleaning* screen = nullptr;
};

TEST_P(Fridge, ThrowRubPlaceAndOnToTheKitchen) {
    EXPECT_EQ(screen->step, FridgeCleaning::Step::ThrowFruits);
    EXPECT_FALSE(screen->dragging.carrying());
    waitForBin();
    EXPECT_EQ(screen->dustbin->getPosition(), Vec2(500, 65));
    EXPECT_EQ(game.timesPlayed("swap.mp3"), 1);
    EXPECT_TRUE(screen->hand->isVisible());

    for (int k = 1; k <= FridgeCleaning::kItems; ++k) {
        SCOPED_TRACE(k);
        game.drag(path(view(item(k)), view(screen->dustbin)));
        EXPECT_FALSE(screen->hand->isVisible());
        game.stepSeconds(0.5);
        EXPECT_FALSE(item(k)->isVisible());
        // A thrown fruit ends hidden at one fixed point, the same for each of them, wherever it
        // was let go over the bin.
        EXPECT_EQ(item(k)->getPosition(), Vec2(505, 230));
    }
    EXPECT_EQ(game.timesPlayed("button_click.mp3"), 6);
    EXPECT_EQ(screen->step, FridgeCleaning::Step::TowelComing);
    game.stepSeconds(1.5);
    EXPECT_FALSE(screen->dustbin->isVisible());
    EXPECT_EQ(screen->towel->getPosition(), Vec2(500, 105));
    EXPECT_TRUE(screen->hand->isVisible());

    takeTowel();
    EXPECT_EQ(screen->step, FridgeCleaning::Step::RubSpots);
    EXPECT_EQ(screen->dragging.piece(), screen->towel);
    // Seven pieces have been picked up by now, six fruits and the towel, and the count matches.
    EXPECT_EQ(game.timesPlayed("Cloth Put on Hanger.mp3"), 7);
    for (int k = 1; k <= FridgeCleaning::kSpots; ++k) {
        SCOPED_TRACE(k);
        cleanSpot(k);
        EXPECT_FALSE(spot(k)->isVisible());
        EXPECT_EQ(spot(k)->getTag(), FridgeCleaning::kClean);
    }
    EXPECT_EQ(screen->step, FridgeCleaning::Step::PlateRising);
    game.stepSeconds(1);
    EXPECT_EQ(screen->step, FridgeCleaning::Step::PlaceItems);
    EXPECT_EQ(screen->plate->getPosition(), Vec2(200, 160));
    // The six sprites that were the fruits come back here as the kitchen items, with other
    // pictures and positions. From this step on item(k) is an item on the plate.
    EXPECT_EQ(item(1)->getPosition(), Vec2(209, 130));
    EXPECT_EQ(item(1)->getFileName(), "MatchTheShadow_Object_1.png");

    for (int k = 1; k <= FridgeCleaning::kItems; ++k) {
        SCOPED_TRACE(k);
        place(k);
        EXPECT_FALSE(shadow(k)->isVisible());
        // The item takes over the exact position and scale of its shadow, so a drop that is
        // slightly off still ends exactly in place.
        EXPECT_EQ(item(k)->getPosition(), shadow(k)->getPosition());
        EXPECT_FLOAT_EQ(item(k)->getScale(), shadow(k)->getScale());
    }
    EXPECT_EQ(screen->step, FridgeCleaning::Step::Done);
    EXPECT_TRUE(screen->nextButton->isVisible());
    EXPECT_EQ(game.timesPlayed("cheer_star.mp3"), 1);
    EXPECT_EQ(game.timesPlayed("done.mp3"), 1);

    // Read before the tap, since the next scene is pushed on top of this one and not put in its
    // place.
    const std::size_t depth = game.stackDepth();
    game.tap(view(screen->nextButton));
    EXPECT_EQ(game.timesPlayed("next.mp3"), 1);
    EXPECT_EQ(game.stackDepth(), depth + 1);
    EXPECT_EQ(game.topLayerName(), "KitchenCleaning");
}

// A fruit let go anywhere but over the bin goes home with a wobble.
TEST_P(Fridge, OnlyTheBinTakesAFruit) {
    waitForBin();
    struct Drop {
        const char* where;
        Vec2 at;  // fridge pixels
        bool thrown;
    };
    // The rows run in order on one scene. The accepted drop uses up fruit 3; the refused ones
    // share fruit 1, which must therefore be home again before the next row.
    const Drop drops[] = {
        {"on the bin", {500, 150}, true},
        {"on an empty shelf", {330, 480}, false},
        {"on another fruit", {480, 420}, false},
        {"on the fridge floor left of the bin", {120, 100}, false},
    };
    for (const Drop& drop : drops) {
        SCOPED_TRACE(drop.where);
        eng::Sprite* fruit = item(drop.thrown ? 3 : 1);
        const Vec2 home = fruit->getPosition();
        // Sound counts add up over the test, so each row compares with the count at its own start.
        const int wrong = game.timesPlayed("wrong_item.mp3");
        game.drag(path(view(fruit), viewAt(fruit, drop.at)));
        game.stepSeconds(0.5);
        EXPECT_EQ(fruit->isVisible(), !drop.thrown);
        EXPECT_EQ(game.timesPlayed("wrong_item.mp3"), wrong + (drop.thrown ? 0 : 1));
        if (!drop.thrown) {
            EXPECT_EQ(fruit->getPosition(), home);
            EXPECT_EQ(fruit->getTag(), FridgeCleaning::kOnShelf);
            // Fruit 1 lies tilted by -50 degrees on its shelf, so an upright fruit here would mean
            // that the wobble had overwritten its resting angle.
            EXPECT_FLOAT_EQ(fruit->getRotation(), -50);
        }
        EXPECT_FALSE(screen->dragging.carrying());
    }
}

// Picked again mid-wobble or mid-pulse, a fruit still goes home as it lay.
TEST_P(Fridge, AFruitPickedAgainQuicklyKeepsItsTiltAndSize) {
    waitForBin();
    for (int round = 0; round < 3; ++round) {
        game.tap(view(item(1)));
        // Four frames are too few for the wobble to end, so the next tap catches the fruit at a
        // passing angle and size. If those were taken as its home values, the error would remain
        // after the final wait.
        game.stepFrames(4);
    }
    game.stepSeconds(1);
    EXPECT_FLOAT_EQ(item(1)->getRotation(), -50);
    EXPECT_FLOAT_EQ(item(1)->getScale(), 0.7f);
}

TEST_P(Fridge, ASpotFadesOverOneHundredAndTwentyFourRubbingMoves) {
    throwAll();
    takeTowel();
    rubAt(view(spot(2)), 123);
    EXPECT_TRUE(spot(2)->isVisible());
    // 123 moves at 2 each take 246 off 255, which leaves 9. The move after these checks is the
    // 124th.
    EXPECT_EQ(spot(2)->getOpacity(), 9);
    EXPECT_EQ(spot(1)->getOpacity(), 255);
    game.moveTo(view(spot(2)));
    EXPECT_FALSE(spot(2)->isVisible());
    EXPECT_EQ(spot(2)->getTag(), FridgeCleaning::kClean);
    ASSERT_NE(screen->lastParticle, nullptr);
    // The particles belong to the fridge and not to the spot, which is hidden by now.
    EXPECT_EQ(screen->lastParticle->getParent(), screen->fridge);
    // The stroke goes on over the clean spot: nothing more happens there.
    game.moveTo(view(spot(2)));
    EXPECT_EQ(spot(1)->getOpacity(), 255);
    EXPECT_EQ(spot(3)->getOpacity(), 255);
}

// The towel stays held between strokes; each stroke has its own loop, which
// stops by its id when the finger lifts or a spot comes clean.
TEST_P(Fridge, EachStrokeRunsOneRubLoopStoppedByItsId) {
    throwAll();
    takeTowel();
    game.release(view(screen->towel));
    for (int stroke = 1; stroke <= 3; ++stroke) {
        SCOPED_TRACE(stroke);
        rubAt(view(spot(1)), 20);
        ASSERT_EQ(loopsStarted("towel_rub.mp3").size(), static_cast<std::size_t>(stroke));
        EXPECT_TRUE(screen->rubSound.playing());
        game.release(view(spot(1)));
        EXPECT_TRUE(stopped(loopsStarted("towel_rub.mp3").back().id));
    }
    // Wear adds up across strokes: three strokes of 20 moves make 60, so 255 - 120 = 135 is left.
    EXPECT_EQ(spot(1)->getOpacity(), 255 - 2 * 60);
    // Cleaning a spot mid-stroke stops the loop; rubbing on starts a new one.
    rubAt(view(spot(1)), 64);
    // The 64 moves bring the total to 60 + 64 = 124, so the spot comes clean on the last move of
    // this stroke with the finger still down.
    EXPECT_FALSE(spot(1)->isVisible());
    EXPECT_TRUE(stopped(loopsStarted("towel_rub.mp3").back().id));
    game.moveTo(view(spot(2)));
    // Three short strokes and the cleaning stroke make four loops. The fifth starts on a move
    // alone, without a new press.
    EXPECT_EQ(loopsStarted("towel_rub.mp3").size(), 5u);
    game.release(view(spot(2)));
    EXPECT_TRUE(eventsOf(Audio::Kind::EffectsStopAll).empty());
}

// The praise voice of a clean spot plays on: no lift or last spot cuts it.
TEST_P(Fridge, NoRubbingStopCutsAPraiseVoice) {
    throwAll();
    // Forgets the sounds of the fruit step, so the stops looked at below come from the cleaning
    // alone.
    game.audio().clearEvents();
    cleanAll();
    EXPECT_TRUE(eventsOf(Audio::Kind::EffectsStopAll).empty());
    std::vector<unsigned> loopIds;
    for (const Audio::Event& e : loopsStarted("towel_rub.mp3")) loopIds.push_back(e.id);
    // Each recorded stop must name a loop started by rubbing. The id of a voice among them would
    // mean that the voice was cut short.
    for (const Audio::Event& e : eventsOf(Audio::Kind::EffectStop))
        EXPECT_NE(std::find(loopIds.begin(), loopIds.end(), e.id), loopIds.end())
            << "stopped effect " << e.id << " is not a rub loop";
    // Three spots, three turns of the praise rotation.
    EXPECT_EQ(game.timesPlayed("awesome.mp3") + game.timesPlayed("particle.mp3") +
                  game.timesPlayed("Dressup Aha.mp3"),
              3);
}

// Once the towel has gone, strokes over the empty fridge make no rubbing sound.
TEST_P(Fridge, TheTowelIsLetGoWhenItLeaves) {
    throwAll();
    cleanAll();
    EXPECT_FALSE(screen->dragging.carrying());
    const std::size_t loops = loopsStarted("towel_rub.mp3").size();
    // A bare place in the fridge. Item 1 serves only to reach the fridge's coordinates, and its
    // own position plays no part.
    const Vec2 empty = viewAt(item(1), {560, 480});
    for (int stroke = 0; stroke < 2; ++stroke) game.drag(path(empty, empty + Vec2{40, 0}));
    EXPECT_EQ(loopsStarted("towel_rub.mp3").size(), loops);
    EXPECT_TRUE(screen->runningLoops().empty());
}

// The step must wait for fruits to land, not count how many have been picked up. With the sixth in
// hand and the fifth landing, ending the step would take the bin away too early.
TEST_P(Fridge, TheStepEndsWithTheSixthFruitInTheBinNotInTheHand) {
    waitForBin();
    for (int k = 1; k <= 4; ++k) throwFruit(k);
    // The sixth fruit is picked while the fifth is still flying.
    game.drag(path(view(item(5)), view(screen->dustbin)));
    game.press(view(item(6)));
    game.stepSeconds(0.4);
    EXPECT_EQ(screen->step, FridgeCleaning::Step::ThrowFruits);
    EXPECT_EQ(screen->dragging.piece(), item(6));
    // Let go off the bin, it goes home and the bin waits for it.
    game.release(view(item(6)));
    game.stepSeconds(1);
    EXPECT_EQ(screen->step, FridgeCleaning::Step::ThrowFruits);
    EXPECT_TRUE(screen->dustbin->isVisible());
    EXPECT_EQ(screen->dustbin->getPosition(), Vec2(500, 65));
    // The earlier refusal used nothing up: a normal throw of the same fruit still completes the
    // step.
    throwFruit(6);
    EXPECT_EQ(screen->step, FridgeCleaning::Step::TowelComing);
}

TEST_P(Fridge, OneTouchPicksOneOfOverlappingFruits) {
    waitForBin();
    // Both fruits now share one point, so a single press hits the two of them.
    item(2)->setPosition(item(1)->getPosition());
    game.press(view(item(1)));
    EXPECT_EQ(screen->dragging.piece(), item(2));  // the one drawn on top
    EXPECT_EQ(item(1)->getTag(), FridgeCleaning::kOnShelf);
    game.release(view(item(1)));
    game.stepSeconds(0.5);
    // Fruit 2 has to move away, or the next press would take it again as the upper one and fruit 1
    // would stay on its shelf.
    item(2)->setPosition({480, 420});
    throwFruit(1);
    EXPECT_FALSE(item(1)->isVisible());
}

TEST_P(Fridge, APlacedItemStaysPut) {
    throwAll();
    cleanAll();
    place(3);
    const Vec2 placed = item(3)->getPosition();
    game.drag(path(view(item(3)), viewAt(item(3), {330, 150})));
    EXPECT_EQ(item(3)->getPosition(), placed);
    EXPECT_FALSE(screen->dragging.carrying());
    // An item let go off its shadow waits there, still held, and any next
    // drag carries it on; only its own shadow takes it.
    const Vec2 off = viewAt(item(4), {330, 150});
    game.drag(path(view(item(4)), off));
    EXPECT_EQ(screen->dragging.piece(), item(4));
    // The point went to window coordinates and back, so the comparison allows for rounding.
    EXPECT_NEAR(item(4)->getPositionX(), 330, 0.01);
    EXPECT_NEAR(item(4)->getPositionY(), 150, 0.01);
    // This point is well away from item 4, which waits at (330, 150). The next two drags therefore
    // show that the held item follows without being pressed itself.
    const Vec2 empty = viewAt(item(4), {560, 300});
    game.drag(path(empty, view(shadow(2))));
    EXPECT_TRUE(shadow(2)->isVisible());
    game.drag(path(empty, view(shadow(4))));
    EXPECT_FALSE(shadow(4)->isVisible());
}

// The kitchen items sit on the risen plate side by side, inside its rim, and
// once placed stand upright on a glass shelf of the fridge.
TEST_P(Fridge, KitchenItemsFitThePlateAndStandUprightOnTheShelves) {
    throwAll();
    cleanAll();
    const eng::Rect tray = drawnInFridge(screen->plate);
    std::vector<eng::Rect> onPlate;
    for (int k = 1; k <= FridgeCleaning::kItems; ++k) {
        SCOPED_TRACE(k);
        const eng::Rect box = drawnInFridge(item(k));
        EXPECT_GE(box.minX(), tray.minX());
        EXPECT_LE(box.maxX(), tray.maxX());
        EXPECT_GE(box.minY(), tray.minY());
        EXPECT_LE(box.maxY(), tray.maxY());
        // Compares with the items measured before it, so each pair is checked once: item 3 against
        // items 1 and 2.
        for (const eng::Rect& other : onPlate) EXPECT_FALSE(box.intersectsRect(other));
        onPlate.push_back(box);
    }
    // The glass shelves of the fridge picture: their tops, and how thick they are.
    const float shelfTops[] = {345, 515, 695};
    // An item may sink into the glass but not below it. For the shelf at 345, a lowest pixel from
    // 331 to 345 is accepted.
    constexpr float kGlass = 14;
    for (int k = 1; k <= FridgeCleaning::kItems; ++k) {
        SCOPED_TRACE(k);
        place(k);
        EXPECT_FLOAT_EQ(item(k)->getRotation(), 0);
        // Its lowest visible pixel (its soft shadow) lies in the glass.
        const float bottom = drawnInFridge(item(k)).minY();
        EXPECT_TRUE(std::any_of(std::begin(shelfTops), std::end(shelfTops),
                                [&](float top) { return bottom >= top - kGlass && bottom <= top; }))
            << "bottom at " << bottom;
    }
}

TEST_P(Fridge, AThrowDuringTheEntranceLeavesTheBinComing) {
    game.stepSeconds(0.6);
    const Vec2 binNow = screen->dustbin->getPosition();
    // Guards the premise: had the bin already arrived, the throw would not fall into its entrance
    // and the test would show nothing.
    ASSERT_NE(binNow, Vec2(500, 65));
    // Aims 80 above where the bin is at this moment, not above its final place.
    game.drag(path(view(item(2)), viewAt(screen->dustbin, binNow + Vec2{0, 80}), 2));
    EXPECT_FALSE(screen->dragging.carrying());
    game.stepSeconds(1.5);
    EXPECT_FALSE(item(2)->isVisible());
    // The throw must not break off the entrance. The bin still reaches its place at full height,
    // the hand still appears and the arrival sound has played once.
    EXPECT_EQ(screen->dustbin->getPosition(), Vec2(500, 65));
    EXPECT_FLOAT_EQ(screen->dustbin->getScaleY(), 1);
    EXPECT_TRUE(screen->hand->isVisible());
    EXPECT_EQ(game.timesPlayed("swap.mp3"), 1);
}

TEST_P(Fridge, TheRubLoopStopsWhenTheSceneIsLeftMidStroke) {
    throwAll();
    takeTowel();
    rubAt(view(spot(1)), 10);
    ASSERT_EQ(loopsStarted("towel_rub.mp3").size(), 1u);
    // The back key only asks the host, and the harness records that call. The scene stays until
    // the test pops it in the host's place, and only then must the loop end.
    const int before = game.hostCallCount("GoBack");
    game.pressBack();
    EXPECT_EQ(game.hostCallCount("GoBack"), before + 1);
    game.director().popToRootScene();  // the host returns to the level list
    game.stepFrames(2);
    EXPECT_TRUE(stopped(loopsStarted("towel_rub.mp3").front().id));
}

// --- kitchen cleaning --------------------------------------------------------------

class Kitchen : public CleaningTest {
protected:
    Kitchen() { open(); }
    void SetUp() override { ASSERT_NE(screen, nullptr); }
    void open() {
        SceneManager::OnKitchenCleaning();
        game.stepFrames(2);
        screen = game.runningLayer<KitchenCleaning>();
    }
    // Counts from 1 like the fridge helpers, so piece(1) is rubbish[0]; the same goes for the
    // three helpers below.
    eng::Sprite* piece(int k) { return screen->rubbish[static_cast<std::size_t>(k - 1)]; }
    eng::Sprite* tool(int k) { return screen->tools[static_cast<std::size_t>(k - 1)]; }
    eng::Sprite* outline(int k) { return screen->outlines[static_cast<std::size_t>(k - 1)]; }
    eng::Sprite* dust(int k) { return screen->dust[static_cast<std::size_t>(k - 1)]; }

    void waitForBin() { game.stepSeconds(1.2); }
    // Aims at the bin's mouth, because a drop on its foot is refused. The wait covers the flight
    // to the piece's own slot.
    void binPiece(int k) {
        game.drag(path(view(piece(k)), view(screen->binMouth)));
        game.stepSeconds(0.6);
    }
    void binAll() {
        waitForBin();
        for (int k = 1; k <= KitchenCleaning::kRubbishPieces; ++k) binPiece(k);
        game.stepSeconds(1.8);
    }
    // The tool hangs as soon as it is carried over its own outline, before the finger lifts, so a
    // release is not what decides.
    void hang(int k) {
        game.drag(path(view(tool(k)), view(outline(k))));
        game.stepFrames(2);
    }
    void hangAll() {
        for (int k = 1; k <= KitchenCleaning::kToolCount; ++k) hang(k);
        game.stepSeconds(0.6);  // the cloth slides in
    }
    void takeCleaner(eng::Sprite* cleaner) {
        game.tap(view(cleaner));
        game.stepFrames(1);
    }
    // Each move takes 5 off 255, which leaves 20 after 47 moves; the 48th removes the spot. Foam
    // wears off at the same rate as dust.
    void rubAway(eng::Sprite* spot) {
        rubAt(view(spot), 48);
        game.release(view(spot));
        game.stepFrames(1);
    }
    void dustAll() {
        takeCleaner(screen->towel);
        for (eng::Sprite* spot : screen->dust) rubAway(spot);
        game.stepSeconds(0.6);  // the bottle comes
    }
    // The bottle is not dragged onto the foam itself but to the point the scene gives for it, in
    // the layer's coordinates. The wait outlasts the growing of the foam, during which touch is
    // off, so the next drag is not lost.
    void sprayAt(eng::Sprite* foam) {
        game.drag(path(view(screen->sprayBottle),
                       eng::Director::instance().convertToUI(
                           screen->convertToWorldSpace(screen->sprayPointFor(foam)))));
        game.stepSeconds(0.7);
    }
    // One tap serves for both stains, as the bottle stays in hand between them. The wiping tool
    // comes after the second.
    void sprayBoth() {
        takeCleaner(screen->sprayBottle);
        sprayAt(screen->foamA);
        sprayAt(screen->foamB);
        game.stepSeconds(0.6);  // the wiping tool comes
    }

    KitchenCleaning* screen = nullptr;
};

TEST_P(Kitchen, FiveChoresAndOnToTheDrawingPhone) {
    EXPECT_EQ(screen->step, KitchenCleaning::Step::Rubbish);
    EXPECT_FALSE(screen->dragging.carrying());
    // The count starts one below the number of pieces: the six of them take it from 5 to -1.
    EXPECT_EQ(screen->rubbishLeft, 5);
    waitForBin();
    // The bin's place is a design point, so it goes through stretched() to fit the window under
    // test.
    EXPECT_EQ(screen->bin->getPosition(), screen->stretched({510, 50}));
    EXPECT_TRUE(screen->rings[0]->isVisible());

    for (int k = 1; k <= KitchenCleaning::kRubbishPieces; ++k) {
        SCOPED_TRACE(k);
        game.drag(path(view(piece(k)), view(screen->binMouth)));
        // An opacity of 254 is the scene's mark for a piece the bin has accepted. It is set at the
        // drop, before the flight ends, and the eye cannot tell it from 255.
        EXPECT_EQ(piece(k)->getOpacity(), 254);
        EXPECT_TRUE(screen->touchEnabled());
        game.stepSeconds(0.6);
        EXPECT_EQ(piece(k)->getPosition(), screen->binSlots[static_cast<std::size_t>(k - 1)]);
    }
    EXPECT_EQ(game.timesPlayed("itemThrow.mp3"), 6);
    // The step has moved on while the bin is still leaving, so the bin is checked after a further
    // wait.
    EXPECT_EQ(screen->step, KitchenCleaning::Step::Tools);
    game.stepSeconds(1.8);
    EXPECT_FALSE(screen->bin->isVisible());

    for (int k = 1; k <= KitchenCleaning::kToolCount; ++k) {
        SCOPED_TRACE(k);
        hang(k);
        EXPECT_FALSE(tool(k)->isVisible());
        // The tool itself disappears and its outline, now fully opaque, takes its place on the
        // wall.
        EXPECT_TRUE(outline(k)->isVisible());
        EXPECT_EQ(outline(k)->getOpacity(), 255);
    }
    EXPECT_EQ(screen->step, KitchenCleaning::Step::ClothComing);
    game.stepSeconds(0.6);
    EXPECT_EQ(screen->step, KitchenCleaning::Step::AwaitCloth);
    EXPECT_TRUE(screen->hand->isVisible());

    dustAll();
    EXPECT_EQ(screen->step, KitchenCleaning::Step::AwaitSpray);
    EXPECT_TRUE(screen->sprayBottle->isVisible());
    sprayBoth();
    EXPECT_EQ(screen->foamA->getTag(), KitchenCleaning::kSprayed);
    EXPECT_EQ(screen->foamB->getTag(), KitchenCleaning::kSprayed);
    EXPECT_EQ(screen->step, KitchenCleaning::Step::AwaitWiper);
    takeCleaner(screen->washTool);
    rubAway(screen->foamA);
    // Wiping the foam away takes the stain under it along; the stain is never rubbed on its own.
    EXPECT_FALSE(screen->stainA->isVisible());
    rubAway(screen->foamB);
    EXPECT_FALSE(screen->stainB->isVisible());
    EXPECT_EQ(screen->step, KitchenCleaning::Step::WiperLeaving);
    // The button must wait until the wiping tool has left, which is why it is checked before and
    // after the pause.
    EXPECT_FALSE(screen->nextButton->isVisible());
    game.stepSeconds(0.6);
    EXPECT_EQ(screen->step, KitchenCleaning::Step::Done);
    EXPECT_TRUE(screen->nextButton->isVisible());
    EXPECT_EQ(game.timesPlayed("done.mp3"), 1);

    const std::size_t depth = game.stackDepth();
    game.tap(view(screen->nextButton));
    // The second tap of a quick double tap must not push another scene, so the depth grows by one
    // only.
    game.tap(view(screen->nextButton));
    EXPECT_EQ(game.stackDepth(), depth + 1);
    EXPECT_EQ(game.topLayerName(), "Drawing_Screen");
}

TEST_P(Kitchen, RubbishGoesOnlyIntoTheBin) {
    waitForBin();
    struct Drop {
        const char* where;
        int piece;
        Vec2 to;  // design point
        bool inBin;
    };
    const Drop drops[] = {
        {"on the bin's opening", 3, {520, 215}, true},
        {"on the bin's foot", 1, {510, 60}, false},
        {"on the counter", 2, {320, 500}, false},
        {"on another piece", 4, {397, 344}, false},
    };
    for (const Drop& drop : drops) {
        SCOPED_TRACE(drop.where);
        eng::Sprite* p = piece(drop.piece);
        const Vec2 home = p->getPosition();
        const int back = game.timesPlayed("award stick_in.mp3");
        // The design point is fitted to the window first and then turned from the piece's parent
        // into a touch point.
        game.drag(path(view(p), viewAt(p, screen->stretched(drop.to))));
        game.stepSeconds(0.6);
        EXPECT_EQ(p->getOpacity(), drop.inBin ? 254 : 255);
        EXPECT_EQ(game.timesPlayed("award stick_in.mp3"), back + (drop.inBin ? 0 : 1));
        if (!drop.inBin) {
            EXPECT_EQ(p->getPosition(), home);
            // A refused piece is fully back at rest: its position, its drawing order and the ring
            // that marks it.
            EXPECT_EQ(p->getLocalZOrder(), 2);
            EXPECT_TRUE(screen->rings[static_cast<std::size_t>(drop.piece - 1)]->isVisible());
        }
        EXPECT_FALSE(screen->dragging.carrying());
    }
    // Two pieces under the finger: the lower number is taken.
    piece(6)->setPosition(piece(5)->getPosition());
    game.press(view(piece(5)));
    // In the fridge the fruit drawn on top wins; here the number decides, so the two scenes need
    // separate checks.
    EXPECT_EQ(screen->dragging.piece(), piece(5));
    game.release(view(piece(5)));
}

TEST_P(Kitchen, AToolHangsOnlyOnItsOwnOutline) {
    binAll();
    struct Drop {
        const char* where;
        int tool;
        int outline;
        bool hung;
    };
    // Tool 2 hangs from the first row on, so the second row drops tool 1 on an outline that is
    // already filled. Tool 3 is refused once and then hung, which shows that a refusal leaves it
    // usable.
    const Drop drops[] = {
        {"tool 2 on its own outline", 2, 2, true},
        {"tool 1 on its neighbour's outline", 1, 2, false},
        {"tool 3 on its neighbour's outline", 3, 4, false},
        {"tool 4 on the far outline", 4, 1, false},
        {"tool 3 on its own outline", 3, 3, true},
    };
    for (const Drop& drop : drops) {
        SCOPED_TRACE(drop.where);
        eng::Sprite* t = tool(drop.tool);
        const Vec2 home = t->getPosition();
        const float rotation = t->getRotation();
        const int back = game.timesPlayed("itemThrow.mp3");
        game.press(view(t));
        // Picking a tool up turns it upright and shows its outline as a hint. A refusal has to
        // undo both, hence the angle saved above.
        EXPECT_FLOAT_EQ(t->getRotation(), 0);
        EXPECT_TRUE(outline(drop.tool)->isVisible());
        // Straight there, not across the other outlines on the way.
        game.moveTo(view(outline(drop.outline)));
        // Checked before the release, because the move onto the right outline already hangs the
        // tool.
        EXPECT_EQ(t->isVisible(), !drop.hung);
        game.release(view(outline(drop.outline)));
        game.stepFrames(1);
        if (!drop.hung) {
            EXPECT_EQ(t->getPosition(), home);
            EXPECT_FLOAT_EQ(t->getRotation(), rotation);
            EXPECT_FALSE(outline(drop.tool)->isVisible());
            // For tools this is the sound of going home, while for rubbish the same file plays
            // when a piece goes into the bin.
            EXPECT_EQ(game.timesPlayed("itemThrow.mp3"), back + 1);
        } else {
            // White leaves a sprite's picture in its own colours, so no tint of the hint remains
            // on the hung tool.
            EXPECT_EQ(outline(drop.tool)->getColor(), eng::Color3B::white());
        }
    }
}

TEST_P(Kitchen, DustGoesOnTheFortyEighthMoveOneSpotAtATime) {
    binAll();
    hangAll();
    takeCleaner(screen->towel);
    // Between dust 1 and dust 2 the rubbing box covers both: 1 goes first.
    const Vec2 between = (view(dust(1)) + view(dust(2))) * 0.5f;
    rubAt(between, 47);
    ASSERT_TRUE(dust(1)->isVisible());
    // 47 moves at 5 each take 235 off 255 and leave 20. Dust 2 is under the same rubbing box but
    // has lost nothing.
    EXPECT_EQ(dust(1)->getOpacity(), 255 - 47 * 5);
    EXPECT_EQ(dust(2)->getOpacity(), 255);
    game.moveTo(between);
    EXPECT_FALSE(dust(1)->isVisible());
    EXPECT_EQ(dust(2)->getOpacity(), 255);
    game.moveTo(between + Vec2{2, 0});
    // The 49th move is the first to reach dust 2, since the 48th was spent on finishing dust 1.
    EXPECT_EQ(dust(2)->getOpacity(), 250);
    game.release(between);
}

TEST_P(Kitchen, EachStrokeRunsOneMaskLoopStoppedByItsId) {
    binAll();
    hangAll();
    takeCleaner(screen->towel);
    for (int stroke = 1; stroke <= 2; ++stroke) {
        SCOPED_TRACE(stroke);
        rubAt(view(dust(3)), 10);
        ASSERT_EQ(loopsStarted("Mask.mp3").size(), static_cast<std::size_t>(stroke));
        EXPECT_EQ(screen->runningLoops().size(), 1u);
        game.release(view(dust(3)));
        EXPECT_TRUE(stopped(loopsStarted("Mask.mp3").back().id));
        EXPECT_TRUE(screen->runningLoops().empty());
    }
    // Two strokes of 10 moves came before, so these 28 make up the 48 and the spot goes on the
    // last one.
    rubAt(view(dust(3)), 28);
    EXPECT_FALSE(dust(3)->isVisible());
    EXPECT_TRUE(stopped(loopsStarted("Mask.mp3").back().id));
    EXPECT_TRUE(eventsOf(Audio::Kind::EffectsStopAll).empty());
}

// Where no sound can play, a stroke still asks for its loop only once, not
// at every move (which a window without an audio device showed).
TEST_P(Kitchen, WithoutSoundAStrokeAsksForItsLoopOnce) {
    binAll();
    hangAll();
    takeCleaner(screen->towel);
    // Requests are still recorded while the player is silent. The scene therefore has to remember
    // that it has asked in this stroke, and cannot go by whether a sound is playing.
    game.audio().setSilent(true);
    for (int stroke = 1; stroke <= 2; ++stroke) {
        SCOPED_TRACE(stroke);
        rubAt(view(dust(3)), 10);
        EXPECT_EQ(loopsStarted("Mask.mp3").size(), static_cast<std::size_t>(stroke));
        game.release(view(dust(3)));
    }
    EXPECT_TRUE(screen->runningLoops().empty());
}

TEST_P(Kitchen, WhileFoamGrowsTheBackButtonRestsButTheBackKeyWorks) {
    binAll();
    hangAll();
    dustAll();
    takeCleaner(screen->sprayBottle);
    game.drag(path(view(screen->sprayBottle),
                   eng::Director::instance().convertToUI(
                       screen->convertToWorldSpace(screen->sprayPointFor(screen->foamB)))));
    ASSERT_EQ(screen->foamB->getTag(), KitchenCleaning::kSprayed);
    // The tag is set when the bottle reaches the stain, and touch goes off in the same moment.
    // With touch off the on-screen button is dead, but the key takes another way and still reaches
    // the host.
    EXPECT_FALSE(screen->touchEnabled());
    const int before = game.hostCallCount("GoBack");
    game.tap(view(screen->backButton));
    EXPECT_EQ(game.hostCallCount("GoBack"), before);
    game.pressBack();
    EXPECT_EQ(game.hostCallCount("GoBack"), before + 1);
    game.stepSeconds(0.6);
    EXPECT_TRUE(screen->touchEnabled());
    EXPECT_TRUE(screen->foamB->isVisible());
    // Each stain is sprayed once; the other one is still waiting.
    EXPECT_EQ(screen->foamA->getTag(), KitchenCleaning::kUnsprayed);
    // One stain is still unsprayed, so the step must not move on to the wiping tool.
    EXPECT_EQ(screen->step, KitchenCleaning::Step::Spraying);
    game.tap(view(screen->backButton));
    EXPECT_EQ(game.hostCallCount("GoBack"), before + 2);
}

// The lift of the touch that pressed the fridge's next button arrives here.
TEST_P(Kitchen, ALiftWithoutAPressCarriesNothing) {
    waitForBin();
    const Vec2 home = piece(1)->getPosition();
    // There was no press before this move, so nothing may be picked up by it, and the release must
    // not play the sound of a piece going home.
    game.moveTo({5, 5});
    game.release({5, 5});
    EXPECT_EQ(piece(1)->getPosition(), home);
    EXPECT_EQ(game.timesPlayed("award stick_in.mp3"), 0);
    EXPECT_EQ(screen->rubbishLeft, 5);
}

TEST_P(Kitchen, TheMaskLoopStopsWhenTheSceneIsLeftMidStroke) {
    binAll();
    hangAll();
    takeCleaner(screen->towel);
    rubAt(view(dust(4)), 5);
    ASSERT_EQ(loopsStarted("Mask.mp3").size(), 1u);
    game.pressBack();
    game.director().popToRootScene();
    game.stepFrames(2);
    EXPECT_TRUE(stopped(loopsStarted("Mask.mp3").front().id));
}

// While a piece flies into the bin the next one answers at once: a child's
// quick grab is never lost, early or late in the flight.
TEST_P(Kitchen, APieceTakenWhileAnotherFliesInGoesInToo) {
    waitForBin();
    // Seconds between the drop of one piece and the grab of the next: at once, in mid-flight and
    // near its end.
    const double grabAfter[] = {0, 0.15, 0.25};
    for (int pair = 0; pair < 3; ++pair) {
        SCOPED_TRACE(pair);
        // The pairs are 1 and 2, 3 and 4, 5 and 6, so the three delays use up all six pieces.
        const int flying = 2 * pair + 1;
        game.drag(path(view(piece(flying)), view(screen->binMouth)));
        game.stepSeconds(grabAfter[pair]);
        // Guards the premise: the first piece must still be in the air, or the grab would prove
        // nothing about overlapping flights.
        ASSERT_NE(piece(flying)->getPosition(),
                  screen->binSlots[static_cast<std::size_t>(flying - 1)]);
        // The gesture shown to the player already points at the next piece while this one is
        // flying.
        EXPECT_EQ(screen->awaitedGesture().target.get(), piece(flying + 1));
        game.drag(path(view(piece(flying + 1)), view(screen->binMouth)));
        EXPECT_EQ(piece(flying + 1)->getOpacity(), 254);
        game.stepSeconds(0.6);
    }
    for (int k = 1; k <= KitchenCleaning::kRubbishPieces; ++k)
        EXPECT_EQ(piece(k)->getPosition(), screen->binSlots[static_cast<std::size_t>(k - 1)]) << k;
    EXPECT_EQ(screen->rubbishLeft, -1);
    EXPECT_EQ(screen->step, KitchenCleaning::Step::Tools);
    // The tools can be taken at once, before they start to pulse.
    EXPECT_TRUE(screen->touchEnabled());
}

// Pieces that belong together stay together on every window shape.
TEST_P(Kitchen, DropsNozzleAndHandKeepToTheirTargets) {
    waitForBin();
    const eng::Rect binBox = screen->bin->getBoundingBox();
    for (const Vec2& slot : screen->binSlots) EXPECT_TRUE(binBox.containsPoint(slot)) << slot.x;
    // The mouth must touch the top strip of the bin, 30 design pixels high, scaled by the window's
    // smaller factor.
    EXPECT_TRUE(screen->binMouth->getBoundingBox().intersectsRect(
        {binBox.minX(), binBox.maxY() - 30 * screen->factorMin, binBox.size.width, 30}));
    // At the design size stretching changes nothing, so the plain design numbers can be compared
    // here.
    if (GetParam() == kDesignWindow) {
        EXPECT_EQ(screen->binSlots[0], Vec2(495, 195));
        EXPECT_EQ(screen->binSlots[5], Vec2(545, 185));
        EXPECT_EQ(screen->binMouth->getPosition(), Vec2(520, 215));
    }
    binAll();
    hangAll();
    dustAll();
    takeCleaner(screen->sprayBottle);
    sprayAt(screen->foamA);
    const Vec2 rest = screen->sprayBottle->getPosition();
    // Dividing by the scale factor gives the distance in design pixels, so the bottle must rest 60
    // right of the foam and 58 below it on each window shape.
    const Vec2 fromFoam = (rest - screen->foamA->getPosition()) * (1 / screen->factorMin);
    EXPECT_NEAR(fromFoam.x, 60, 0.01);
    EXPECT_NEAR(fromFoam.y, -58, 0.01);
    sprayAt(screen->foamB);
    game.stepSeconds(0.6);
    // The hand bobs on the line from the wiping tool to the first foam.
    ASSERT_TRUE(screen->hand->isVisible());
    const Vec2 from = screen->washTool->getPosition();
    const Vec2 line = screen->foamA->getPosition() - from;
    const Vec2 hand = screen->hand->getPosition() - from;
    // The cross product over the line's length is the hand's distance from that line. With a line
    // of (100, 0) and the hand at (50, 0.4) it is 40 / 100 = 0.4, which passes.
    EXPECT_NEAR((line.x * hand.y - line.y * hand.x) / line.length(), 0, 0.5);
    EXPECT_EQ(from, screen->stretched({420, 300}));
}

// --- the autoplay plays both scenes to their hand-offs -------------------------------

// Every hand in these scenes shows a way to carry something there: while one
// shows, the story asks for that drag, so the player does what the child sees.
TEST_P(CleaningTest, TheGesturePlayerFollowsTheHandsFromTheFridgeThroughTheKitchen) {
    // Uses the base fixture, since the test opens the fridge itself once the player is set up.
    InputQueue input;
    std::ostringstream out;
    autoplay::Player player(input, GameHarness::kFrame, out);
    SceneManager::OnFridgeCleaning();
    int handFrames = 0;
    std::vector<int> otherGestureFrames;
    // The limit is 9000 frames, or 150 seconds at 60 frames a second, so a player that gets stuck
    // ends in failed checks and not in an endless loop.
    for (int frame = 0; frame < 60 * 150 && !player.finished(); ++frame) {
        testing_support::programFrame(game, input, &player);
        // Scene and hand are looked up anew after each frame, because the scene can change in any
        // of them and an old pointer would then be stale.
        const auto* scene = game.runningLayer<kit::SceneKit>();
        const eng::Sprite* hand = nullptr;
        // dynamic_cast gives null for another scene as well as for a null one, so frames outside
        // the two cleaning scenes are skipped below.
        if (const auto* fridge = dynamic_cast<const FridgeCleaning*>(scene)) hand = fridge->hand;
        if (const auto* kitchen = dynamic_cast<const KitchenCleaning*>(scene)) hand = kitchen->hand;
        if (!hand || !hand->isVisible()) continue;
        ++handFrames;
        if (scene->awaitedGesture().kind != kit::Gesture::Kind::Drag)
            otherGestureFrames.push_back(frame);
    }
    const std::string log = out.str();
    EXPECT_NE(log.find(": FridgeCleaning\n"), std::string::npos) << log;
    EXPECT_NE(log.find(": KitchenCleaning\n"), std::string::npos) << log;
    EXPECT_NE(log.find(": Drawing_Screen\n"), std::string::npos) << log;
    // Without this the next check would also pass if no hand had ever been shown.
    EXPECT_GT(handFrames, 0);
    // The message is built only when the check fails, so front() is never called on an empty list.
    EXPECT_TRUE(otherGestureFrames.empty())
        << otherGestureFrames.size() << " frames, the first " << otherGestureFrames.front();
}

const auto kWindows = ::testing::Values(kDesignWindow, kWideWindow, kTallWindow);
// The base fixture needs its own line because the autoplay test belongs to it; a parameterised
// suite runs only where it is instantiated.
INSTANTIATE_TEST_SUITE_P(Windows, CleaningTest, kWindows, windowName);
INSTANTIATE_TEST_SUITE_P(Windows, Fridge, kWindows, windowName);
INSTANTIATE_TEST_SUITE_P(Windows, Kitchen, kWindows, windowName);

// The gesture player has 60 seconds to reach the next scene. The macro sets no back behaviour, so
// both scenes keep the default of asking the host.
KITCHEN_PLAY_SCENE_CONTRACT(
    FridgeCleaning, [] { SceneManager::OnFridgeCleaning(); }, 60);
KITCHEN_PLAY_SCENE_CONTRACT(
    KitchenCleaning, [] { SceneManager::OnKitchenCleaning(); }, 60);

}  // namespace
