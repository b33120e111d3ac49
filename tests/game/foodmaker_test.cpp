#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "app/GameState.h"
#include "app/SceneManager.h"
#include "engine/text/Label.h"
#include "scenes/common/SceneNames.h"
#include "scenes/common/StandInScene.h"
#include "scenes/cooking/Eat_FoodScreen.h"
#include "tests/game/PlaySceneContract.h"
#include "tests/support/GameHarness.h"
#include "tests/support/WindowShapes.h"

namespace {

using testing_support::windowName;

using eng::Vec2;
using testing_support::GameHarness;
using Step = Eat_FoodScreen::Step;

// The food maker opened from a level list stand-in with a dish number, at
// the parameter's window size.
class FoodMaker : public ::testing::TestWithParam<eng::Size> {
protected:
    FoodMaker() : game(GetParam()) { game.start(kit::StandIn::createScene("LevelScreen")); }

    Eat_FoodScreen* open(int level) {
        Level_Index = level;
        Food_Index = 1;
        SceneManager::OnEat_FoodScreen();
        game.stepFrames(1);
        openedDepth = game.stackDepth();
        return game.runningLayer<Eat_FoodScreen>();
    }
    void tap(const eng::Node* node) { game.tap(GameHarness::viewOf(node)); }
    // Scenes pushed since the food maker opened.
    int pushes() { return static_cast<int>(game.stackDepth() - openedDepth); }
    std::string topName() {
        return kit::sceneLayerName(game.director().getSceneAt(game.stackDepth() - 1));
    }

    GameHarness game;
    std::size_t openedDepth = 0;
};

// --- the dish table ----------------------------------------------------------------

TEST_P(FoodMaker, LevelIndexPicksTheDishAndAnyOtherValueLeavesOnlyTheFrame) {
    struct Case {
        int level;
        int step;
        bool burger, pizza, stove, toaster;
        const char* tool;  // the hot dog's chopper, the omelette's spatula
    };
    const std::array<Case, 7> cases{{
        {0, Step::kNoDish, false, false, false, false, nullptr},
        {1, Step::kBurgerTiles, true, false, false, false, nullptr},
        {2, Step::kPizza, false, true, false, false, nullptr},
        {3, Step::kHotdogSausage, false, false, true, false, "SoupScreen_Chpper1.png"},
        {4, Step::kToastWaiting, false, false, false, true, nullptr},
        {5, Step::kOmeletteEgg, false, false, true, false, "MatchTheShadow_Object_10.png"},
        {6, Step::kNoDish, false, false, false, false, nullptr},
    }};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        Eat_FoodScreen* screen = open(c.level);
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->step, c.step);
        EXPECT_NE(screen->background, nullptr);
        EXPECT_NE(screen->backButton, nullptr);
        EXPECT_EQ(screen->burgerPanel != nullptr, c.burger);
        EXPECT_EQ(screen->pizzaStand != nullptr, c.pizza);
        EXPECT_EQ(screen->stove != nullptr, c.stove);
        EXPECT_EQ(screen->toaster != nullptr, c.toaster);
        EXPECT_EQ(screen->cookTool != nullptr, c.tool != nullptr);
        if (screen->cookTool && c.tool) {
            EXPECT_EQ(screen->cookTool->getFileName(), c.tool);
        }

        if (c.step == Step::kNoDish) {
            // Taps all over the empty kitchen (away from the back button) do nothing.
            game.stepSeconds(1);
            const auto soundsBefore = game.audio().effectsPlayed().size();
            const eng::Size w = GetParam();
            for (float x = 0.1f; x < 1; x += 0.2f)
                for (float y = 0.3f; y < 1; y += 0.2f) game.tap({w.width * x, w.height * y});
            game.stepSeconds(3);
            EXPECT_EQ(screen->step, Step::kNoDish);
            EXPECT_EQ(game.audio().effectsPlayed().size(), soundsBefore);
            EXPECT_EQ(pushes(), 0);
        }
        game.director().popToRootScene();
        game.stepFrames(1);
    }
}

// --- burger --------------------------------------------------------------------------

TEST_P(FoodMaker, BurgerTilesInAnyOrderStackTheSameAndTheBabyGetsIt) {
    // Tiles are 0..3 for ingredients 2, 3, 7 and 5.
    const std::array<std::array<std::size_t, 4>, 3> orders{
        {{0, 1, 2, 3}, {3, 2, 1, 0}, {2, 0, 3, 1}}};
    for (const auto& order : orders) {
        Eat_FoodScreen* screen = open(1);
        ASSERT_NE(screen, nullptr);
        game.stepSeconds(0.5);
        EXPECT_TRUE(screen->hand->isVisible());
        const int clicks = game.timesPlayed("button_click.mp3");
        for (std::size_t n = 0; n < order.size(); ++n) {
            const std::size_t i = order[n];
            SCOPED_TRACE(i);
            eng::Sprite* tile = screen->burgerTiles[i];
            eng::Sprite* layer = screen->burgerLayers()[i];
            const Vec2 place = layer->getPosition();
            tap(tile);
            EXPECT_FALSE(screen->hand->isVisible());
            EXPECT_FALSE(screen->touchEnabled()) << "touch stays off while the layer falls";
            EXPECT_EQ(tile->getFileName(), "BurgerMakerScreen_Burger_Penal_selected.png");
            EXPECT_EQ(tile->getTag(), Eat_FoodScreen::kTileUsed);
            EXPECT_TRUE(layer->isVisible());
            game.stepSeconds(1);
            EXPECT_EQ(layer->getPosition(), place);
            EXPECT_TRUE(screen->touchEnabled());
            if (n + 1 < order.size()) {
                EXPECT_EQ(screen->step, Step::kBurgerTiles);
            }
        }
        // The fourth layer finished it: the panel went at once, the top bun fell.
        EXPECT_EQ(screen->step, Step::kBurgerDone);
        EXPECT_FALSE(screen->burgerPanel->isVisible());
        EXPECT_TRUE(screen->burgerPart8->isVisible());
        // Bottom to top, whatever the order: bun, lettuce, patty, tomato, cheese, top bun.
        const std::vector<eng::Node*> expected{screen->burgerPart2, screen->burgerPart3,
                                               screen->burgerPart5, screen->burgerPart7,
                                               screen->burgerPart8};
        std::vector<eng::Node*> drawn;
        screen->burgerStack->forEachInDrawOrder([&](eng::Node* node) {
            if (node->getParent() == screen->burgerStack) drawn.push_back(node);
        });
        EXPECT_EQ(drawn, expected);

        // The baby gets it 1.5 s after the fourth layer landed.
        game.stepSeconds(1.3);
        EXPECT_EQ(game.timesPlayed("button_click.mp3"), clicks + 5);
        EXPECT_EQ(pushes(), 0);
        game.stepSeconds(0.3);
        EXPECT_EQ(pushes(), 1);
        EXPECT_EQ(topName(), "Eat_FoodScreenBaby");
        EXPECT_EQ(Food_Index, 100);
        game.stepSeconds(3);
        EXPECT_EQ(pushes(), 1) << "the burger is handed over once";
        game.director().popToRootScene();
        game.stepFrames(1);
    }
}

TEST_P(FoodMaker, BurgerTilesWaitForThePanelAndCountOnce) {
    Eat_FoodScreen* screen = open(1);
    ASSERT_NE(screen, nullptr);
    // During the slide a tile does nothing: its drop would get touch back
    // from the panel's arrival while still falling.
    game.stepSeconds(0.2);
    tap(screen->burgerTiles[0]);
    EXPECT_EQ(screen->burgerTiles[0]->getTag(), Eat_FoodScreen::kTileFresh);
    EXPECT_FALSE(screen->burgerPart2->isVisible());
    game.stepSeconds(0.4);
    EXPECT_TRUE(screen->touchEnabled());

    tap(screen->burgerTiles[0]);
    // A second tile during the drop is not delivered, and after it lands a
    // second tap on the used tile does nothing.
    tap(screen->burgerTiles[1]);
    EXPECT_EQ(screen->burgerTiles[1]->getTag(), Eat_FoodScreen::kTileFresh);
    game.stepSeconds(1);
    const int picks = game.timesPlayed("10 - tools selcet.mp3");
    tap(screen->burgerTiles[0]);
    game.stepSeconds(1);
    EXPECT_EQ(game.timesPlayed("10 - tools selcet.mp3"), picks);
    EXPECT_EQ(screen->burgerPart2->getPosition(), Vec2(218, 185));
    EXPECT_EQ(screen->step, Step::kBurgerTiles);
}

TEST_P(FoodMaker, TheFinishedBurgerOnlyMunchesWhenTapped) {
    Eat_FoodScreen* screen = open(1);
    ASSERT_NE(screen, nullptr);
    game.stepSeconds(0.5);
    for (eng::Sprite* tile : screen->burgerTiles) {
        tap(tile);
        game.stepSeconds(1);
    }
    ASSERT_EQ(screen->step, Step::kBurgerDone);
    tap(screen->burgerPlate);
    tap(screen->burgerPart3);
    EXPECT_EQ(game.timesPlayed("eat 2.mp3"), 2);
    EXPECT_EQ(screen->step, Step::kBurgerDone);
    EXPECT_EQ(pushes(), 0);
}

// --- pizza ---------------------------------------------------------------------------

TEST_P(FoodMaker, PizzaToppingsThenTheKnifeCutsItIntoSlicesForTheBaby) {
    Eat_FoodScreen* screen = open(2);
    ASSERT_NE(screen, nullptr);
    game.stepSeconds(0.5);
    EXPECT_EQ(screen->pizzaPanel->getTag(), Eat_FoodScreen::kPanelReady);
    for (const std::size_t i : {3u, 1u, 0u, 2u}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(screen->pizzaKnife->getPosition(), Vec2(-500, 45)) << "the knife waits";
        tap(screen->pizzaTiles[i]);
        EXPECT_FALSE(screen->touchEnabled());
        game.stepSeconds(1);
        EXPECT_EQ(screen->pizzaToppings[i]->getPosition(), Vec2(245, 195));
    }
    EXPECT_FALSE(screen->pizzaPanel->isVisible());
    game.stepSeconds(0.8);
    EXPECT_EQ(screen->pizzaKnife->getPosition(), Vec2(100, 45));
    EXPECT_TRUE(screen->hand->isVisible());
    EXPECT_EQ(screen->pizzaKnife->getLocalZOrder(), 2);
    EXPECT_EQ(screen->awaitedGesture().target.get(), screen->pizzaKnife);

    const int picks = game.timesPlayed("10 - tools selcet.mp3");
    tap(screen->pizzaKnife);
    EXPECT_FALSE(screen->hand->isVisible());
    EXPECT_EQ(screen->pizzaKnife->getTag(), Eat_FoodScreen::kKnifeFirstCut);
    // A second tap during the cut changes nothing.
    game.stepSeconds(0.3);
    tap(screen->pizzaKnife);
    // Tap 0.65 s, first cut 0.9 s, turn 0.95 s, second cut 1.05 s: it falls apart.
    game.stepSeconds(3.55 - 0.3 - 0.1);
    EXPECT_EQ(screen->pizzaKnife->getTag(), Eat_FoodScreen::kKnifeLastMove);
    EXPECT_TRUE(screen->pizzaToppings[0]->isVisible());
    game.stepSeconds(0.2);
    EXPECT_EQ(screen->pizzaKnife->getTag(), Eat_FoodScreen::kKnifeDone);
    EXPECT_EQ(game.timesPlayed("10 - tools selcet.mp3"), picks + 4);
    EXPECT_EQ(screen->pizzaBase->getOpacity(), 0);
    for (const eng::Sprite* topping : screen->pizzaToppings) EXPECT_FALSE(topping->isVisible());
    for (std::size_t k = 0; k < 6; ++k) {
        EXPECT_TRUE(screen->pizzaSlices[k]->isVisible());
        EXPECT_EQ(screen->pizzaSlices[k]->getOpacity(), 255);
    }
    const std::array<int, 6> z{4, 5, 6, 3, 2, 1};  // slices 1..6
    for (std::size_t k = 0; k < 6; ++k) EXPECT_EQ(screen->pizzaSlices[k]->getLocalZOrder(), z[k]);

    game.stepSeconds(1.2);
    // The praise came, the knife rests mirrored, slice 3 lies lifted and turned.
    EXPECT_EQ(game.timesPlayed("awesome.mp3") + game.timesPlayed("particle.mp3"), 1);
    EXPECT_TRUE(screen->pizzaKnife->isFlippedX());
    EXPECT_EQ(screen->pizzaKnife->getPosition(), Vec2(80, 120));
    EXPECT_EQ(screen->pizzaKnife->getFileName(), "PizzaMakerScreen_Knife.png");
    EXPECT_EQ(screen->pizzaSlices[2]->getPosition(), Vec2(270, 150));
    EXPECT_FLOAT_EQ(screen->pizzaSlices[2]->getRotation(), -45);
    EXPECT_EQ(pushes(), 0);
    game.stepSeconds(0.4);
    EXPECT_EQ(pushes(), 1);
    EXPECT_EQ(Food_Index, 4);
    EXPECT_EQ(topName(), "Eat_FoodScreenBaby");
    game.stepSeconds(3);
    EXPECT_EQ(pushes(), 1);
}

TEST_P(FoodMaker, PizzaTileDuringTheSlideBringsNoSecondKnife) {
    Eat_FoodScreen* screen = open(2);
    ASSERT_NE(screen, nullptr);
    game.stepSeconds(0.2);
    tap(screen->pizzaTiles[0]);
    EXPECT_FALSE(screen->pizzaToppings[0]->isVisible());
    game.stepSeconds(0.4);
    for (eng::Sprite* tile : screen->pizzaTiles) {
        tap(tile);
        tap(tile);
        game.stepSeconds(1);
    }
    const int picks = game.timesPlayed("10 - tools selcet.mp3");
    EXPECT_EQ(picks, 4);
    game.stepSeconds(1);
    // One knife entry: it stays put and the hand points at the stand.
    EXPECT_EQ(screen->pizzaKnife->getPosition(), Vec2(100, 45));
    EXPECT_EQ(screen->pizzaKnife->getNumberOfRunningActions(), 0u);
    EXPECT_TRUE(screen->hand->isVisible());
}

// --- hot dog and omelette -----------------------------------------------------------

TEST_P(FoodMaker, TheDisplayCountsByFiveEverySixTenthsAndStopsAtSixty) {
    Eat_FoodScreen* screen = open(3);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->tempLabel->getString(), "00");
    game.stepSeconds(1);
    tap(screen->smallPlate);
    std::vector<std::string> shown{screen->tempLabel->getString()};
    for (int count = 0; count < 14; ++count) {
        game.stepSeconds(0.6);
        shown.push_back(screen->tempLabel->getString());
    }
    const std::vector<std::string> expected{"5",  "10", "15", "20", "25", "30", "35", "40",
                                            "45", "50", "55", "60", "60", "60", "60"};
    EXPECT_EQ(shown, expected);
}

TEST_P(FoodMaker, HotDogThenOmeletteThenTheBabyWithBoth) {
    Eat_FoodScreen* screen = open(3);
    ASSERT_NE(screen, nullptr);
    game.stepSeconds(1);
    EXPECT_TRUE(screen->hand->isVisible());
    tap(screen->smallPlate);
    EXPECT_EQ(screen->smallPlate->getTag(), Eat_FoodScreen::kSausageInPan);
    game.stepSeconds(0.5);
    EXPECT_TRUE(screen->panFood->isVisible());
    EXPECT_FALSE(screen->plateFood->isVisible());
    // A second tap on the plate and an early tap where the chopper will come do nothing.
    const int picks = game.timesPlayed("10 - tools selcet.mp3");
    tap(screen->smallPlate);
    tap(screen->cookTool);
    EXPECT_EQ(game.timesPlayed("10 - tools selcet.mp3"), picks);
    EXPECT_EQ(screen->step, Step::kHotdogSausage);
    EXPECT_FALSE(screen->cookTool->isVisible());

    game.stepSeconds(6.1 + 0.8);
    ASSERT_EQ(screen->step, Step::kHotdogChopper);
    EXPECT_TRUE(screen->hand->isVisible());
    tap(screen->cookTool);
    EXPECT_EQ(screen->cookTool->getTag(), Eat_FoodScreen::kToolTapped);
    game.stepSeconds(1);
    EXPECT_FALSE(screen->panFood->isVisible());
    game.stepSeconds(1.2);
    EXPECT_EQ(screen->step, Step::kHotdogToBun);
    ASSERT_NE(screen->bunPlate, nullptr);
    EXPECT_FALSE(screen->bunSausage->isVisible());
    game.stepSeconds(1);
    tap(screen->smallPlate);
    tap(screen->smallPlate);
    EXPECT_EQ(screen->smallPlate->getTag(), Eat_FoodScreen::kSausageToBun);
    game.stepSeconds(0.5);
    EXPECT_TRUE(screen->bunSausage->isVisible());
    EXPECT_EQ(pushes(), 0);
    game.stepSeconds(1.1);
    // The food maker again, now with the omelette; never the baby yet.
    ASSERT_EQ(pushes(), 1);
    EXPECT_EQ(Level_Index, 5);
    EXPECT_EQ(Food_Index, 1);
    Eat_FoodScreen* omelette = game.runningLayer<Eat_FoodScreen>();
    ASSERT_NE(omelette, nullptr);
    ASSERT_NE(omelette, screen);
    EXPECT_EQ(omelette->step, Step::kOmeletteEgg);

    game.stepSeconds(1);
    tap(omelette->smallPlate);
    EXPECT_EQ(omelette->step, Step::kOmeletteFrying);
    EXPECT_FALSE(omelette->touchEnabled());
    game.stepSeconds(5.0 + 0.7);
    ASSERT_EQ(omelette->step, Step::kOmeletteSpatula);
    EXPECT_TRUE(omelette->hand->isVisible());
    tap(omelette->cookTool);
    game.stepSeconds(2.2);
    EXPECT_EQ(omelette->step, Step::kOmeletteLeaving);
    EXPECT_EQ(omelette->plateFood->getFileName(), "MainScreen_Omlette.png");
    EXPECT_TRUE(omelette->plateFood->isVisible());
    EXPECT_EQ(pushes(), 1);
    game.stepSeconds(1.7);
    EXPECT_EQ(pushes(), 2);
    EXPECT_EQ(topName(), "Eat_FoodScreenBaby");
    EXPECT_EQ(Food_Index, 3);
    game.stepSeconds(5);
    EXPECT_EQ(pushes(), 2) << "each dish hands over once";
}

TEST_P(FoodMaker, AnEarlySpatulaIsNotCalledBackWhenTheDisplayReachesSixty) {
    Eat_FoodScreen* screen = open(5);
    ASSERT_NE(screen, nullptr);
    game.stepSeconds(1);
    tap(screen->smallPlate);
    // The spatula is tapped as soon as it starts to fly in, so it is done
    // before the display reaches 60 (7.35 s after the egg).
    game.stepSeconds(5.0);
    ASSERT_EQ(screen->step, Step::kOmeletteSpatula);
    tap(screen->cookTool);
    ASSERT_EQ(screen->cookTool->getTag(), Eat_FoodScreen::kToolTapped);
    game.stepSeconds(2.15);
    ASSERT_EQ(screen->step, Step::kOmeletteLeaving);
    EXPECT_NE(screen->tempLabel->getString(), "60");
    game.stepSeconds(0.4);
    EXPECT_EQ(screen->tempLabel->getString(), "60");
    EXPECT_EQ(screen->step, Step::kOmeletteLeaving);
    EXPECT_FALSE(screen->cookTool->isVisible());
    EXPECT_FALSE(screen->hand->isVisible());
    game.stepSeconds(1.5);
    EXPECT_EQ(pushes(), 1);
    EXPECT_EQ(Food_Index, 3);
}

// --- toast ---------------------------------------------------------------------------

TEST_P(FoodMaker, ToastPopsFrontThenBackAndGoesToTheBabyFourteenSecondsAfterTheTap) {
    Eat_FoodScreen* screen = open(4);
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->hand->isVisible());
    tap(screen->toaster);
    EXPECT_EQ(screen->step, Step::kToasting);
    EXPECT_EQ(screen->toaster->getTag(), Eat_FoodScreen::kToasterOn);
    EXPECT_FALSE(screen->hand->isVisible());
    game.stepSeconds(0.3);
    EXPECT_EQ(screen->toasterLever->getPosition(), Vec2(372, 105));
    EXPECT_EQ(game.timesPlayed("ToasterSoung.mp3"), 1);
    // A second tap does nothing.
    tap(screen->toaster);
    EXPECT_EQ(game.timesPlayed("10 - tools selcet.mp3"), 1);

    game.stepSeconds(7.2 - 0.3 - 0.1);
    EXPECT_EQ(screen->toaster->getTag(), Eat_FoodScreen::kToasterOn);
    game.stepSeconds(0.2);
    // The first stage: the shaking stops, the front slice pops onto Bread1.
    EXPECT_EQ(screen->toaster->getTag(), Eat_FoodScreen::kFirstSliceOut);
    EXPECT_FLOAT_EQ(screen->toaster->getScale(), screen->factorMin);
    EXPECT_EQ(screen->toastFront->getLocalZOrder(), 5);
    EXPECT_EQ(screen->toastBack->getLocalZOrder(), 0);
    game.stepSeconds(1);
    EXPECT_FALSE(screen->toastFront->isVisible());
    EXPECT_TRUE(screen->toastOnPlate1->isVisible());
    EXPECT_FALSE(screen->toastOnPlate2->isVisible());
    EXPECT_EQ(screen->toastOnPlate1->getFileName(), "TosterMakerScreen_Bread1.png");

    game.stepSeconds(10.45 - 8.3 - 0.1);
    EXPECT_EQ(screen->toaster->getTag(), Eat_FoodScreen::kFirstSliceOut);
    game.stepSeconds(0.2);
    EXPECT_EQ(screen->toaster->getTag(), Eat_FoodScreen::kSecondSliceOut);
    game.stepSeconds(1);
    EXPECT_TRUE(screen->toastOnPlate2->isVisible());
    EXPECT_FALSE(screen->toastBack->isVisible());

    game.stepSeconds(14.45 - 11.55 - 0.15);
    EXPECT_EQ(pushes(), 0);
    EXPECT_EQ(screen->toasterLever->getPosition(), Vec2(372, 105)) << "the lever stays down";
    game.stepSeconds(0.3);
    EXPECT_EQ(pushes(), 1);
    EXPECT_EQ(Food_Index, 5);
    EXPECT_EQ(topName(), "Eat_FoodScreenBaby");
    game.stepSeconds(5);
    EXPECT_EQ(pushes(), 1);
}

// --- windows -------------------------------------------------------------------------

// The toast plate sits with the toaster on every window shape, so the popping
// slice lands near it; at the design size it is exactly where it was drawn.
TEST_P(FoodMaker, TheToastPlateKeepsWithTheToaster) {
    Eat_FoodScreen* screen = open(4);
    ASSERT_NE(screen, nullptr);
    const Vec2 plate = screen->toastPlate->getPosition();
    const Vec2 toaster = screen->toaster->getPosition();
    EXPECT_NEAR((toaster.x - plate.x) / screen->factorMin, 320, 0.01);
    EXPECT_NEAR((toaster.y - plate.y) / screen->factorMin, 380, 0.01);
    EXPECT_FLOAT_EQ(screen->toastPlate->getScale(), screen->factorMin);
    if (GetParam().width == 640) {
        EXPECT_EQ(plate, Vec2(130, 220));
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, FoodMaker,
                         ::testing::Values(eng::Size{640, 1136}, eng::Size{1536, 2048},
                                           eng::Size{1080, 2400}),
                         windowName);

}  // namespace

// One contract instance per dish; the hot dog hands over to the omelette.
KITCHEN_PLAY_SCENE_CONTRACT(
    FoodMakerBurger,
    [] {
        Level_Index = 1;
        SceneManager::OnEat_FoodScreen();
    },
    30);
KITCHEN_PLAY_SCENE_CONTRACT(
    FoodMakerPizza,
    [] {
        Level_Index = 2;
        SceneManager::OnEat_FoodScreen();
    },
    30);
KITCHEN_PLAY_SCENE_CONTRACT(
    FoodMakerHotDog,
    [] {
        Level_Index = 3;
        SceneManager::OnEat_FoodScreen();
    },
    40);
KITCHEN_PLAY_SCENE_CONTRACT(
    FoodMakerToast,
    [] {
        Level_Index = 4;
        SceneManager::OnEat_FoodScreen();
    },
    30);
KITCHEN_PLAY_SCENE_CONTRACT(
    FoodMakerOmelette,
    [] {
        Level_Index = 5;
        SceneManager::OnEat_FoodScreen();
    },
    30);
