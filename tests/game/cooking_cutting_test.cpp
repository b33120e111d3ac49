#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/GameState.h"
#include "app/SceneManager.h"
#include "engine/particles/ParticleSystem.h"
#include "scenes/common/SceneNames.h"
#include "scenes/common/StandInScene.h"
#include "scenes/cooking/FruitCuttingScreen.h"
#include "scenes/cooking/VegCuttingScreen.h"
#include "tests/game/PlaySceneContract.h"
#include "tests/support/GameHarness.h"
#include "tests/support/WindowShapes.h"

namespace {

using testing_support::windowName;

using eng::Vec2;
using testing_support::GameHarness;

// --- what lies on what ---------------------------------------------------------------

// Drawn at least half opaque: soft shadows and edges do not count.
constexpr std::uint8_t kSolid = 128;

bool solidAt(const eng::Sprite& sprite, Vec2 local) {
    const eng::Image& image = sprite.getTexture()->image();
    const int x = static_cast<int>(std::floor(local.x));
    const int row = image.height - 1 - static_cast<int>(std::floor(local.y));
    if (x < 0 || row < 0 || x >= image.width || row >= image.height) return false;
    const auto at = (static_cast<std::size_t>(row) * image.width + x) * 4 + 3;
    return image.rgba[at] >= kSolid;
}

// The centres of a picture's solid pixels, in its parent's coordinates.
std::vector<Vec2> solidPointsInParent(const eng::Sprite& sprite) {
    const eng::Image& image = sprite.getTexture()->image();
    const eng::AffineTransform& toParent = sprite.nodeToParentTransform();
    std::vector<Vec2> points;
    for (int row = 0; row < image.height; ++row) {
        for (int x = 0; x < image.width; ++x) {
            const Vec2 local{x + 0.5f, static_cast<float>(image.height - row) - 0.5f};
            if (solidAt(sprite, local)) points.push_back(toParent.apply(local));
        }
    }
    return points;
}

// The plate's china inside its red rim (VegitableCutting_plate.png), in the
// plate's coordinates, to the outer edge of its outline.
constexpr Vec2 kChinaCentre{136, 118};
constexpr Vec2 kChinaRadii{108, 82};

// Solid pixels of a piece on the plate that lie on or past the plate's rim.
long pixelsOffTheChina(const eng::Sprite& piece) {
    const std::vector<Vec2> points = solidPointsInParent(piece);
    return std::count_if(points.begin(), points.end(), [](Vec2 p) {
        const float x = (p.x - kChinaCentre.x) / kChinaRadii.x;
        const float y = (p.y - kChinaCentre.y) / kChinaRadii.y;
        return x * x + y * y > 1;
    });
}

// Solid pixels of `piece` lower than every solid pixel of `base`, its parent,
// in their column: what hangs off the base's lower edge.
long pixelsBelow(const eng::Sprite& piece, const eng::Sprite& base) {
    const eng::Image& image = base.getTexture()->image();
    std::vector<float> lowest(static_cast<std::size_t>(image.width), -1);
    for (int x = 0; x < image.width; ++x) {
        for (int y = 0; y < image.height && lowest[x] < 0; ++y)
            if (solidAt(base, {x + 0.5f, y + 0.5f})) lowest[x] = static_cast<float>(y);
    }
    const std::vector<Vec2> points = solidPointsInParent(piece);
    return std::count_if(points.begin(), points.end(), [&](Vec2 p) {
        const int x = static_cast<int>(std::floor(p.x));
        return x < 0 || x >= image.width || lowest[x] < 0 || p.y < lowest[x];
    });
}

// A game at the parameter's window size with the scene pushed over a level
// list stand-in, as the level list opens it.
template <class Screen>
class CuttingTest : public ::testing::TestWithParam<eng::Size> {
protected:
    CuttingTest() : game(GetParam()) {
        game.start(kit::StandIn::createScene("LevelScreen"));
        Food_Index = 0;
        open();
        game.stepFrames(2);
        screen = game.runningLayer<Screen>();
        depth = game.stackDepth();
    }
    void SetUp() override { ASSERT_NE(screen, nullptr); }

    static void open() {
        if constexpr (std::is_same_v<Screen, VegCuttingScreen>)
            SceneManager::OnVegCuttingScreen();
        else
            SceneManager::OnFruitCuttingScreen();
    }

    void tap(const eng::Node* node) {
        game.tap(GameHarness::viewOf(node));
        game.stepFrames(1);
    }
    kit::CuttingBoard& board() { return screen->cutting; }
    using Turn = kit::CuttingBoard::Turn;

    // One food, from sliding in to its halves lying apart, checking each tap
    // does its one thing.
    void cutToHalves(const std::string& leftHalf, const std::string& rightHalf) {
        EXPECT_EQ(board().vegLeft->getFileName(), leftHalf);
        EXPECT_EQ(board().vegRight->getFileName(), rightHalf);
        game.stepSeconds(0.8);
        ASSERT_EQ(board().turn(), Turn::AwaitLift);
        EXPECT_TRUE(board().hand->isVisible());

        tap(board().knife);  // lifts it, nothing more
        EXPECT_EQ(board().turn(), Turn::Lifting);
        EXPECT_FALSE(screen->touchEnabled());
        game.stepSeconds(0.8);
        ASSERT_EQ(board().turn(), Turn::AwaitCut);

        tap(board().knife);  // cuts, and does not send the halves yet
        EXPECT_EQ(board().turn(), Turn::Cutting);
        EXPECT_TRUE(board().vegLeft->isVisible());
        game.stepSeconds(1.2);
        ASSERT_EQ(board().turn(), Turn::AwaitHalves);
        EXPECT_EQ(board().knife->getRotation(), -30);
        tap(board().knife);  // the resting, used knife does nothing now
        EXPECT_EQ(board().turn(), Turn::AwaitHalves);
    }
    // One food, from sliding in to its halves on the plate.
    void cutFood(const std::string& leftHalf, const std::string& rightHalf) {
        SCOPED_TRACE(leftHalf);
        cutToHalves(leftHalf, rightHalf);
        if (atEachCut) atEachCut();

        tap(board().vegLeft);
        EXPECT_EQ(board().turn(), Turn::HalvesSent);
        tap(board().vegLeft);  // a second tap does nothing
        game.stepSeconds(0.6);
        EXPECT_FALSE(board().vegLeft->isVisible());
        EXPECT_FALSE(board().vegRight->isVisible());
    }
    // The cut halves do not hang off the board's front edge, and the pieces
    // lie on the plate, not past its rim.
    void expectHalvesOnTheBoard() {
        for (const eng::Sprite* half : {board().vegLeft, board().vegRight})
            EXPECT_EQ(pixelsBelow(*half, *board().board), 0) << half->getFileName();
    }
    void expectPiecesOnThePlate() {
        for (const eng::Sprite* piece : screen->pieces)
            EXPECT_EQ(pixelsOffTheChina(*piece), 0) << piece->getFileName();
    }
    void expectOneHandOffTo(int foodIndex) {
        EXPECT_EQ(game.stackDepth(), depth + 1);
        EXPECT_EQ(game.topLayerName(), "Eat_FoodScreenBaby");
        EXPECT_EQ(Food_Index, foodIndex);
    }

    GameHarness game;
    Screen* screen = nullptr;
    std::size_t depth = 0;
    // Runs in cutFood while the cut halves lie apart on the board.
    std::function<void()> atEachCut;
};

// --- vegetables and soup ---------------------------------------------------------

class VegCutting : public CuttingTest<VegCuttingScreen> {
protected:
    using Step = VegCuttingScreen::Step;
    struct Veg {
        const char* left;
        const char* right;
        std::size_t firstPiece;
        std::size_t secondPiece;
    };
    static constexpr Veg kOrder[] = {
        {"VegitableCutting_Carrot_Full_1.png", "VegitableCutting_Carrot_Full_2.png", 0, 1},
        {"VegitableCutting_Brocali_Full_1.png", "VegitableCutting_Brocali_Full_2.png", 2, 3},
        {"VegitableCutting_Tomato_Full_1.png", "VegitableCutting_Tomato_Full_2.png", 4, 5},
        {"VegitableCutting_Corn_Full_1.png", "VegitableCutting_Corn_Full_2.png", 7, 6},
    };

    // Cuts the four vegetables and leaves the corn's halves just sent.
    void cutVegetables() {
        for (const Veg& veg : kOrder) {
            cutFood(veg.left, veg.right);
            EXPECT_TRUE(screen->pieces[veg.firstPiece]->isVisible());
            EXPECT_TRUE(screen->pieces[veg.secondPiece]->isVisible());
            if (&veg != &kOrder[3]) game.stepSeconds(0.5);
        }
    }
    // From the corn's halves to the stove in place.
    void waitForStove() { game.stepSeconds(1.5); }
    // From the switch to the tool waiting in front of the pot.
    void switchOnAndWaitForTool() {
        tap(screen->knobZone);
        ASSERT_EQ(screen->step, Step::PlateComing);
        game.stepSeconds(2.4);
        ASSERT_EQ(screen->step, Step::AwaitTool);
    }
    // Moves of a held finger around `centre` (window points); `moves` events.
    void stirAround(Vec2 centre, int moves) {
        game.press(centre);
        for (int i = 0; i < moves; ++i) {
            game.stepFrames(1);
            game.moveTo(centre + Vec2{i % 2 ? 6.0f : -6.0f, 0});
        }
        game.stepFrames(1);
        game.release(centre);
    }
    // The window point whose tool tip lands on the pot zone's centre.
    Vec2 stirPoint() {
        const float k = screen->factorMin;
        return GameHarness::viewOf(screen, screen->potZone->getPosition() + Vec2{80 * k, 55 * k});
    }
};

TEST_P(VegCutting, FourVegetablesSoupAndOneHandOffToTheBaby) {
    cutVegetables();
    waitForStove();
    ASSERT_EQ(screen->step, Step::AwaitSwitch);
    ASSERT_NE(screen->stove, nullptr);
    EXPECT_EQ(screen->stove->getPosition(), screen->centred({320, 320}));
    switchOnAndWaitForTool();
    EXPECT_TRUE(screen->potVegetables->isVisible());
    for (const eng::Sprite* piece : screen->pieces) EXPECT_FALSE(piece->isVisible());

    tap(screen->stirTool);
    EXPECT_EQ(screen->tempLabel->getString(), "5");
    stirAround(stirPoint(), VegCuttingScreen::kStirsForSoup);
    EXPECT_EQ(screen->stirCount, VegCuttingScreen::kStirsForSoup);
    game.stepSeconds(1.6);
    EXPECT_EQ(screen->potSoup->getOpacity(), 255);
    EXPECT_EQ(screen->potWater->getOpacity(), 0);
    EXPECT_EQ(game.timesPlayed("particle.mp3"), 1);
    game.stepSeconds(2.5);
    ASSERT_EQ(screen->step, Step::AwaitPour);

    tap(screen->pot);
    EXPECT_EQ(game.stackDepth(), depth);
    game.stepSeconds(2.9);
    expectOneHandOffTo(1);
    EXPECT_EQ(screen->bowl.liquid->getScaleY(), 1);
}

// Touch comes back once the halves have landed (for the back button), 0.6 s
// before the next vegetable; a tap on the halves' spot then must not send
// them again, which would put the next vegetable's pieces on the plate uncut.
TEST_P(VegCutting, TapsBetweenTheHalvesLandingAndTheNextVegetableSendNothing) {
    const Veg& carrot = kOrder[0];
    const Veg& broccoli = kOrder[1];
    cutToHalves(carrot.left, carrot.right);
    tap(board().vegLeft);
    int tapsWithTouchOn = 0;
    for (int taps = 0; taps < 60 && board().turn() == Turn::HalvesSent; ++taps) {
        if (screen->touchEnabled()) ++tapsWithTouchOn;
        tap(board().vegLeft);
    }
    EXPECT_GE(tapsWithTouchOn, 15) << "the 0.6 s with touch on were not tried";
    EXPECT_TRUE(screen->pieces[carrot.firstPiece]->isVisible());
    EXPECT_FALSE(screen->pieces[broccoli.firstPiece]->isVisible());
    EXPECT_FALSE(screen->pieces[broccoli.secondPiece]->isVisible());
    EXPECT_EQ(game.timesPlayed("10 - tools selcet.mp3"), 3) << "lift, cut, one send";
    cutFood(broccoli.left, broccoli.right);
    EXPECT_TRUE(screen->pieces[broccoli.firstPiece]->isVisible());
}

TEST_P(VegCutting, TheHalvesStayOnTheBoardAndThePiecesOnThePlate) {
    atEachCut = [this] { expectHalvesOnTheBoard(); };
    cutVegetables();
    expectPiecesOnThePlate();
}

// The hand carries the tool from beside the pot into it: the child is asked
// to drag it there and, once it stirs in the pot, to go on stirring.
TEST_P(VegCutting, TheToolIsAskedToBeDraggedIntoThePotThenStirred) {
    cutVegetables();
    waitForStove();
    switchOnAndWaitForTool();
    const auto expectAsked = [this](kit::Gesture::Kind kind, const eng::Node* target) {
        EXPECT_EQ(screen->awaitedGesture().kind, kind);
        EXPECT_EQ(screen->awaitedGesture().target.get(), target);
    };
    expectAsked(kit::Gesture::Kind::Drag, screen->stirTool);
    EXPECT_EQ(screen->awaitedGesture().destination.get(), screen->potZone);
    EXPECT_TRUE(board().hand->isVisible());

    game.press(GameHarness::viewOf(screen->stirTool));
    game.stepFrames(1);
    ASSERT_EQ(screen->step, Step::Stirring);
    expectAsked(kit::Gesture::Kind::Drag, screen->stirTool);  // on its way, not in the pot yet
    EXPECT_TRUE(board().hand->isVisible());
    game.moveTo(stirPoint());
    game.stepFrames(1);
    ASSERT_EQ(screen->stirCount, 1);
    expectAsked(kit::Gesture::Kind::Circle, screen->potZone);
    EXPECT_FALSE(board().hand->isVisible());
    game.release(stirPoint());
}

// A tap where the switch will be, before the stove exists, must not reach
// for it, and one while the stove slides in must not let the stirring be skipped.
TEST_P(VegCutting, TheSwitchAnswersOnlyOnceTheStoveHasArrived) {
    cutVegetables();
    const Vec2 switchSpot = GameHarness::viewOf(
        screen, screen->centred({320 + (470 - 310) * 0.9f, 320 + (140 - 225) * 0.9f}));
    int tapsBeforeStove = 0;
    int tapsWhileSliding = 0;
    for (int frame = 0; frame < 200 && screen->step != Step::AwaitSwitch; ++frame) {
        const bool sliding = screen->step == Step::StoveComing;
        game.tap(sliding ? GameHarness::viewOf(screen->knobZone) : switchSpot);
        ++(sliding ? tapsWhileSliding : tapsBeforeStove);
        ASSERT_NE(screen->step, Step::PlateComing) << "frame " << frame;
    }
    EXPECT_GT(tapsBeforeStove, 5);
    EXPECT_GT(tapsWhileSliding, 5);
    ASSERT_EQ(screen->step, Step::AwaitSwitch);
    EXPECT_FALSE(board().plate->isVisible());

    switchOnAndWaitForTool();
    game.stepSeconds(5);
    EXPECT_EQ(screen->step, Step::AwaitTool) << "the stirring waits for the child";
    EXPECT_EQ(screen->potSoup->getOpacity(), 0);
}

TEST_P(VegCutting, OnlyMovesOfTheTakenToolInThePotCountAndEachStageComesOnce) {
    cutVegetables();
    waitForStove();
    switchOnAndWaitForTool();
    stirAround(stirPoint(), 20);
    EXPECT_EQ(screen->stirCount, 0) << "the tool was not taken yet";

    tap(screen->stirTool);
    const Vec2 outside = GameHarness::viewOf(screen, screen->centred({560, 900}));
    stirAround(outside, 20);
    EXPECT_EQ(screen->stirCount, 0) << "the tool is not in the pot";

    // Stage by stage: each threshold starts its fades once.
    const std::vector<std::pair<int, int>> stages{{29, 0},   {30, 100}, {49, 100},
                                                  {50, 160}, {75, 200}, {99, 200}};
    for (const auto& [count, soup] : stages) {
        stirAround(stirPoint(), count - screen->stirCount);
        ASSERT_EQ(screen->stirCount, count);
        game.stepSeconds(1.6);
        EXPECT_EQ(screen->potSoup->getOpacity(), soup) << "after " << count;
    }
    EXPECT_EQ(screen->step, Step::Stirring);
    stirAround(stirPoint(), 1);
    stirAround(stirPoint(), 30);  // more moves before the tool has left change nothing
    game.stepSeconds(1.6);
    EXPECT_EQ(game.timesPlayed("particle.mp3"), 1);
    EXPECT_EQ(screen->step, Step::ToolLeaving);
}

TEST_P(VegCutting, TheDisplayCountsFromFiveToSixtyAndStops) {
    cutVegetables();
    waitForStove();
    switchOnAndWaitForTool();
    EXPECT_EQ(screen->tempLabel->getString(), "00");
    tap(screen->stirTool);
    std::vector<std::string> shown{screen->tempLabel->getString()};
    for (int second = 0; second < 14; ++second) {
        game.stepSeconds(1);
        if (shown.back() != screen->tempLabel->getString())
            shown.push_back(screen->tempLabel->getString());
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"5", "10", "15", "20", "25", "30", "35", "40", "45",
                                               "50", "55", "60"}));
}

TEST_P(VegCutting, ASecondTapOnThePotNeitherTipsItFurtherNorHandsOffTwice) {
    cutVegetables();
    waitForStove();
    switchOnAndWaitForTool();
    tap(screen->stirTool);
    stirAround(stirPoint(), VegCuttingScreen::kStirsForSoup);
    game.stepSeconds(4.2);
    ASSERT_EQ(screen->step, Step::AwaitPour);

    tap(screen->pot);
    float lowest = 0;
    for (int frame = 0; frame < 180; ++frame) {
        if (frame == 20 || frame == 60) tap(screen->pot);
        game.stepFrames(1);
        lowest = std::min(lowest, screen->pot->getRotation());
    }
    EXPECT_GE(lowest, -70.001f);
    expectOneHandOffTo(1);
    EXPECT_EQ(game.timesPlayed("button_click.mp3") - 4, 1) << "four cuts, one pour";
}

// On every window the hand keeps its place beside the switch and the pot zone
// its place on the pot, as on the design canvas (in design units).
TEST_P(VegCutting, TheHandAndThePotZoneKeepTheirPlaceOnTheStove) {
    cutVegetables();
    waitForStove();
    const float k = screen->factorMin;
    const auto designOffset = [k](Vec2 world, Vec2 targetWorld) {
        return (world - targetWorld) * (1 / k);
    };
    const Vec2 knob =
        screen->knobZone->getParent()->convertToWorldSpace(screen->knobZone->getPosition());
    const Vec2 handStart = board().board->convertToWorldSpace({400, 35});
    const Vec2 handOffset = designOffset(handStart, knob);
    EXPECT_NEAR(handOffset.x, 31, 0.5f);
    EXPECT_NEAR(handOffset.y, -48.5f, 0.5f);

    switchOnAndWaitForTool();
    const Vec2 pot = screen->stove->convertToWorldSpace(screen->pot->getPosition());
    const Vec2 zoneOffset =
        designOffset(screen->convertToWorldSpace(screen->potZone->getPosition()), pot);
    EXPECT_NEAR(zoneOffset.x, 0, 0.5f);
    EXPECT_NEAR(zoneOffset.y, 12, 0.5f);
}

// --- fruit and juice ---------------------------------------------------------------

class FruitCutting : public CuttingTest<FruitCuttingScreen> {
protected:
    using Step = FruitCuttingScreen::Step;
    void cutFruits() {
        cutFood("VegitableCutting_Grapes_Full_1.png", "VegitableCutting_Grapes_Full_2.png");
        EXPECT_TRUE(screen->pieces[0]->isVisible());
        EXPECT_TRUE(screen->pieces[1]->isVisible());
        game.stepSeconds(0.5);
        cutFood("VegitableCutting_Strawbery_Full_1.png", "VegitableCutting_Strawbery_Full_2.png");
        EXPECT_EQ(screen->step, Step::Cutting) << "the mixer sets the next step";
        game.stepSeconds(0.5 + 1.9);
        ASSERT_EQ(screen->step, Step::AwaitPlate);
    }
    // Taps every mixer target but the one the story waits for.
    void tapAllBut(const eng::Node* expected) {
        for (const eng::Node* node : {static_cast<const eng::Node*>(screen->lid),
                                      static_cast<const eng::Node*>(screen->mixerButton),
                                      static_cast<const eng::Node*>(screen->jar),
                                      static_cast<const eng::Node*>(board().plate)})
            if (node != expected && node->isVisible()) tap(node);
    }
};

TEST_P(FruitCutting, TwoFruitsJuiceAndOneHandOffToTheBaby) {
    cutFruits();
    tap(board().plate);
    EXPECT_EQ(screen->step, Step::PlateTipping);
    game.stepSeconds(2.8);
    ASSERT_EQ(screen->step, Step::AwaitLid);
    for (const eng::Sprite* part : screen->fruitParts) EXPECT_TRUE(part->isVisible());

    tap(screen->lid);
    game.stepSeconds(0.6);
    ASSERT_EQ(screen->step, Step::AwaitButton);
    tap(screen->mixerButton);
    EXPECT_EQ(game.timesPlayed("mixing.mp3"), 1);
    game.stepSeconds(FruitCuttingScreen::kMixingSeconds + 0.5);
    ASSERT_EQ(screen->step, Step::AwaitPour);
    EXPECT_EQ(screen->jarJuice->getOpacity(), 255);
    EXPECT_EQ(screen->jarJuice->getFileName(), "JuiceMakerScreen_Juice_1.png");
    for (const eng::Sprite* part : screen->fruitParts) EXPECT_EQ(part->getOpacity(), 0);
    EXPECT_EQ(screen->mixerBase->getScaleY(), screen->factorMin);

    tap(screen->jar);
    EXPECT_EQ(screen->step, Step::Pouring);
    tap(screen->jar);  // the pour has begun: nothing more
    EXPECT_EQ(game.stackDepth(), depth);
    game.stepSeconds(3.4);
    expectOneHandOffTo(2);
}

TEST_P(FruitCutting, EachMixerPartAnswersOnlyAtItsStepAndOnlyBackDuringTheMixing) {
    cutFruits();
    tapAllBut(board().plate);
    EXPECT_EQ(screen->step, Step::AwaitPlate);
    EXPECT_TRUE(screen->lidShadow->isVisible()) << "the lid stays beside the mixer";
    tap(board().plate);
    game.stepSeconds(2.8);

    tapAllBut(screen->lid);
    EXPECT_EQ(screen->step, Step::AwaitLid);
    EXPECT_EQ(screen->mixerButton->getFileName(), "JuiceMakerScreen_btn2.png") << "not pressed";
    tap(screen->lid);
    game.stepSeconds(0.6);

    tapAllBut(screen->mixerButton);
    EXPECT_EQ(screen->step, Step::AwaitButton);
    tap(screen->mixerButton);
    for (int second = 0; second < 6; ++second) {
        tapAllBut(nullptr);
        game.stepSeconds(1);
        EXPECT_EQ(screen->step, Step::Mixing);
    }
    EXPECT_EQ(game.timesPlayed("mixing.mp3"), 1);
    const int backs = game.hostCallCount("GoBack");
    tap(screen->backButton);
    EXPECT_EQ(game.hostCallCount("GoBack"), backs + 1);
    game.stepSeconds(1.5);
    EXPECT_EQ(screen->step, Step::AwaitPour);
}

TEST_P(FruitCutting, TheHalvesStayOnTheBoardAndThePiecesOnThePlate) {
    atEachCut = [this] { expectHalvesOnTheBoard(); };
    cutFruits();
    expectPiecesOnThePlate();
}

// The board, raised after the mixer came in at the same z, draws above it, so
// the hand on the board is seen over the jar.
TEST_P(FruitCutting, TheRaisedBoardDrawsAboveTheMixer) {
    cutFruits();
    const auto& children = screen->getChildren();
    const auto at = [&](const eng::Node* node) {
        return std::find(children.begin(), children.end(), node) - children.begin();
    };
    EXPECT_GT(at(board().board), at(screen->mixerBase));
}

const auto kWindows =
    ::testing::Values(eng::Size{640, 1136}, eng::Size{1536, 2048}, eng::Size{1080, 2400});
INSTANTIATE_TEST_SUITE_P(Windows, VegCutting, kWindows, windowName);
INSTANTIATE_TEST_SUITE_P(Windows, FruitCutting, kWindows, windowName);

}  // namespace

KITCHEN_PLAY_SCENE_CONTRACT(
    VegCutting, [] { SceneManager::OnVegCuttingScreen(); }, 60);
KITCHEN_PLAY_SCENE_CONTRACT(
    FruitCutting, [] { SceneManager::OnFruitCuttingScreen(); }, 45);
