#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "app/GameState.h"
#include "app/SceneManager.h"
#include "engine/text/Label.h"
#include "scenes/common/DragAndDrop.h"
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
using KnifeStage = Eat_FoodScreen::KnifeStage;

// Where the pointing hand's fingertip is on the window: the picture points up
// and to the left, its tip about 21 % in from the left and 18 % down from the
// top of its box.
Vec2 fingertip(const eng::Node& hand) {
    const eng::Rect box = kit::screenBox(hand);
    return {box.minX() + 0.21f * box.size.width, box.maxY() - 0.18f * box.size.height};
}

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
    // Plays the dish as a child who follows every hint at once: each tap the
    // scene publishes is looked at by `check` a frame later (when a hand
    // that comes with it shows), then made, until the dish is handed over.
    void followTaps(Eat_FoodScreen* screen, const std::function<void(const kit::Gesture&)>& check) {
        constexpr int kLongestDish = 60 * 40;
        std::uint64_t seen = 0;
        for (int frame = 0; frame < kLongestDish && pushes() == 0; ++frame) {
            const bool published = screen->gestureSerial() != seen;
            seen = screen->gestureSerial();
            game.stepFrames(1);
            const kit::Gesture& gesture = screen->awaitedGesture();
            if (!published || gesture.kind != kit::Gesture::Kind::Tap) continue;
            check(gesture);
            tap(gesture.target.get());
        }
    }

    GameHarness game;
    std::size_t openedDepth = 0;
};

// --- the dish table ----------------------------------------------------------------

TEST_P(FoodMaker, LevelIndexPicksTheDishAndAnyOtherValueLeavesOnlyTheFrame) {
    struct Case {
        int level;
        Step step;
        bool burger, pizza, hotDog, toast, omelette;
    };
    const std::array<Case, 7> cases{{
        {0, Step::NoDish, false, false, false, false, false},
        {1, Step::BurgerPanelComing, true, false, false, false, false},
        {2, Step::PizzaPanelComing, false, true, false, false, false},
        {3, Step::HotdogComing, false, false, true, false, false},
        {4, Step::ToastWaiting, false, false, false, true, false},
        {5, Step::OmeletteComing, false, false, false, false, true},
        {6, Step::NoDish, false, false, false, false, false},
    }};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        Eat_FoodScreen* screen = open(c.level);
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->step, c.step);
        EXPECT_NE(screen->background, nullptr);
        EXPECT_NE(screen->backButton, nullptr);
        EXPECT_EQ(screen->burger.plate != nullptr, c.burger);
        EXPECT_EQ(screen->pizza.stand != nullptr, c.pizza);
        EXPECT_EQ(screen->hotDog.chopper != nullptr, c.hotDog);
        EXPECT_EQ(screen->toast.toaster != nullptr, c.toast);
        EXPECT_EQ(screen->omelette.spatula != nullptr, c.omelette);
        EXPECT_EQ(screen->stove.body != nullptr, c.hotDog || c.omelette);
        if (c.hotDog) {
            EXPECT_EQ(screen->hotDog.chopper->getFileName(), "SoupScreen_Chpper1.png");
        }
        if (c.omelette) {
            EXPECT_EQ(screen->omelette.spatula->getFileName(), "MatchTheShadow_Object_10.png");
        }

        if (c.step == Step::NoDish) {
            // Taps all over the empty kitchen (away from the back button) do nothing.
            game.stepSeconds(1);
            const auto soundsBefore = game.audio().effectsPlayed().size();
            const eng::Size w = GetParam();
            for (float x = 0.1f; x < 1; x += 0.2f)
                for (float y = 0.3f; y < 1; y += 0.2f) game.tap({w.width * x, w.height * y});
            game.stepSeconds(3);
            EXPECT_EQ(screen->step, Step::NoDish);
            EXPECT_EQ(game.audio().effectsPlayed().size(), soundsBefore);
            EXPECT_EQ(pushes(), 0);
        }
        game.director().popToRootScene();
        game.stepFrames(1);
    }
}

// --- hints -------------------------------------------------------------------------

// Every step that waits for a tap publishes it, so the kit's idle hint can
// show it (the tiles after the first included), and wherever the hand shows,
// its fingertip is on what the tap is published for.
TEST_P(FoodMaker, EveryTapIsPublishedAndTheHandPointsAtIt) {
    struct Case {
        int level;
        int taps;
        int withTheHand;
    };
    const std::array<Case, 5> cases{{
        {1, 4, 1},  // four tiles; the hand at the first
        {2, 5, 2},  // four tiles and the knife
        {3, 3, 3},  // the sausage, the chopper, the sausage again
        {4, 1, 1},  // the toaster
        {5, 2, 2},  // the egg, the spatula
    }};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        Eat_FoodScreen* screen = open(c.level);
        ASSERT_NE(screen, nullptr);
        int taps = 0;
        int withTheHand = 0;
        std::vector<const eng::Node*> tapped;
        followTaps(screen, [&](const kit::Gesture& gesture) {
            ++taps;
            const eng::Node* target = gesture.target.get();
            EXPECT_TRUE(target->isVisible());
            const bool again = std::find(tapped.begin(), tapped.end(), target) != tapped.end();
            EXPECT_FALSE(again && c.level <= 2) << "a used tile published again";
            tapped.push_back(target);
            if (!screen->hand->isVisible()) return;
            ++withTheHand;
            EXPECT_TRUE(kit::screenBox(*target).containsPoint(fingertip(*screen->hand)))
                << "tap " << taps << ": the hand points beside its target";
        });
        EXPECT_EQ(taps, c.taps);
        EXPECT_EQ(withTheHand, c.withTheHand);
        EXPECT_EQ(pushes(), 1) << "the dish is finished by its published taps";
        game.director().popToRootScene();
        game.stepFrames(1);
    }
}

TEST_P(FoodMaker, ThePizzaKnifesHandSwingsAlongItsWayToTheCut) {
    Eat_FoodScreen* screen = open(2);
    ASSERT_NE(screen, nullptr);
    game.stepSeconds(0.5);
    for (eng::Sprite* tile : screen->pizza.panel.tiles) {
        tap(tile);
        game.stepSeconds(1);
    }
    for (int frame = 0; frame < 60 && screen->step != Step::PizzaKnife; ++frame) game.stepFrames(1);
    ASSERT_EQ(screen->step, Step::PizzaKnife);
    // The hand swings out and back; it is furthest out a swing's time after it starts.
    const Vec2 swingFrom = fingertip(*screen->hand);
    game.stepSeconds(0.35);
    const Vec2 swing = fingertip(*screen->hand) - swingFrom;

    const auto centre = [](const eng::Node* node) {
        const eng::Rect box = kit::screenBox(*node);
        return Vec2{box.minX() + box.size.width / 2, box.minY() + box.size.height / 2};
    };
    const Vec2 knifeAtRest = centre(screen->pizza.knife);
    tap(screen->pizza.knife);
    game.stepSeconds(0.5);
    const Vec2 knifeWay = centre(screen->pizza.knife) - knifeAtRest;
    const float along =
        (swing.x * knifeWay.x + swing.y * knifeWay.y) / (swing.length() * knifeWay.length());
    EXPECT_GT(along, 0.99f) << "the swing leaves the knife's way";
    EXPECT_GT(swing.length(), 30 * screen->factorMin);
}

// A tool or a plate answers once it has arrived: a tap on it while it still
// moves would start its next move alongside the arrival and bring the hand
// back in the middle of it.
TEST_P(FoodMaker, ThingsThatFlyInAnswerOnlyOnceTheyHaveArrived) {
    using Pick = eng::Sprite* (*)(Eat_FoodScreen&);
    const Pick sausagePlate = [](Eat_FoodScreen& s) { return s.hotDog.plate; };
    const Pick chopper = [](Eat_FoodScreen& s) { return s.hotDog.chopper; };
    const Pick eggPlate = [](Eat_FoodScreen& s) { return s.omelette.plate; };
    const Pick spatula = [](Eat_FoodScreen& s) { return s.omelette.spatula; };
    struct Case {
        const char* what;
        int level;
        Pick before;       // tapped first, a second in, when it is not null
        double midFlight;  // seconds after that (or after opening) the target is on its way
        Pick target;
        Step waiting;
    };
    const std::array<Case, 4> cases{{
        {"sausage plate", 3, nullptr, 0.7, sausagePlate, Step::HotdogSausage},
        {"chopper", 3, sausagePlate, 6.6 + 0.5, chopper, Step::HotdogChopper},
        {"egg plate", 5, nullptr, 0.7, eggPlate, Step::OmeletteEgg},
        {"spatula", 5, eggPlate, 4.95 + 0.5, spatula, Step::OmeletteSpatula},
    }};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Eat_FoodScreen* screen = open(c.level);
        ASSERT_NE(screen, nullptr);
        if (c.before) {
            game.stepSeconds(1);
            tap(c.before(*screen));
        }
        game.stepSeconds(c.midFlight);
        eng::Sprite* target = c.target(*screen);
        const Step flying = screen->step;
        ASSERT_NE(flying, c.waiting);
        ASSERT_TRUE(target->isVisible());
        const int picks = game.timesPlayed("10 - tools selcet.mp3");
        tap(target);
        EXPECT_EQ(screen->step, flying) << "taken while it moves";
        EXPECT_EQ(game.timesPlayed("10 - tools selcet.mp3"), picks);

        game.stepSeconds(0.6);
        EXPECT_EQ(screen->step, c.waiting);
        EXPECT_TRUE(screen->hand->isVisible());
        EXPECT_EQ(screen->awaitedGesture().target.get(), target);
        tap(target);
        EXPECT_NE(screen->step, c.waiting);
        EXPECT_FALSE(screen->hand->isVisible());
        game.director().popToRootScene();
        game.stepFrames(1);
    }
}

// --- burger --------------------------------------------------------------------------

TEST_P(FoodMaker, BurgerTilesInAnyOrderStackTheSameAndTheBabyGetsIt) {
    // Tiles are 0..3 for lettuce, patty, cheese and tomato.
    const std::array<std::array<std::size_t, 4>, 3> orders{
        {{0, 1, 2, 3}, {3, 2, 1, 0}, {2, 0, 3, 1}}};
    for (const auto& order : orders) {
        Eat_FoodScreen* screen = open(1);
        ASSERT_NE(screen, nullptr);
        game.stepSeconds(0.5);
        EXPECT_TRUE(screen->hand->isVisible());
        const Eat_FoodScreen::Burger& burger = screen->burger;
        const int clicks = game.timesPlayed("button_click.mp3");
        for (std::size_t n = 0; n < order.size(); ++n) {
            const std::size_t i = order[n];
            SCOPED_TRACE(i);
            eng::Sprite* tile = burger.panel.tiles[i];
            eng::Sprite* layer = burger.layers[i];
            const Vec2 place = layer->getPosition();
            tap(tile);
            EXPECT_FALSE(screen->hand->isVisible());
            EXPECT_FALSE(screen->touchEnabled()) << "touch stays off while the layer falls";
            EXPECT_EQ(tile->getFileName(), "BurgerMakerScreen_Burger_Penal_selected.png");
            EXPECT_TRUE(burger.panel.used[i]);
            EXPECT_TRUE(layer->isVisible());
            game.stepSeconds(1);
            EXPECT_EQ(layer->getPosition(), place);
            EXPECT_TRUE(screen->touchEnabled());
            if (n + 1 < order.size()) {
                EXPECT_EQ(screen->step, Step::BurgerTiles);
            }
        }
        // The fourth layer finished it: the panel went at once, the top bun fell.
        EXPECT_EQ(screen->step, Step::BurgerDone);
        EXPECT_FALSE(burger.panel.panel->isVisible());
        EXPECT_TRUE(burger.topBun->isVisible());
        // Bottom to top, whatever the order: bun, lettuce, patty, tomato, cheese, top bun.
        const std::vector<eng::Node*> expected{burger.layers[0], burger.layers[1], burger.layers[3],
                                               burger.layers[2], burger.topBun};
        std::vector<eng::Node*> drawn;
        burger.bottomBun->forEachInDrawOrder([&](eng::Node* node) {
            if (node->getParent() == burger.bottomBun) drawn.push_back(node);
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
    const Eat_FoodScreen::TilePanel& panel = screen->burger.panel;
    // During the slide a tile does nothing: its drop would get touch back
    // from the panel's arrival while still falling.
    game.stepSeconds(0.2);
    tap(panel.tiles[0]);
    EXPECT_FALSE(panel.used[0]);
    EXPECT_FALSE(screen->burger.layers[0]->isVisible());
    game.stepSeconds(0.4);
    EXPECT_TRUE(screen->touchEnabled());

    tap(panel.tiles[0]);
    // A second tile during the drop is not delivered, and after it lands a
    // second tap on the used tile does nothing.
    tap(panel.tiles[1]);
    EXPECT_FALSE(panel.used[1]);
    game.stepSeconds(1);
    const int picks = game.timesPlayed("10 - tools selcet.mp3");
    tap(panel.tiles[0]);
    game.stepSeconds(1);
    EXPECT_EQ(game.timesPlayed("10 - tools selcet.mp3"), picks);
    EXPECT_EQ(screen->burger.layers[0]->getPosition(), Vec2(218, 185));
    EXPECT_EQ(screen->step, Step::BurgerTiles);
}

TEST_P(FoodMaker, TheFinishedBurgerOnlyMunchesWhenTapped) {
    Eat_FoodScreen* screen = open(1);
    ASSERT_NE(screen, nullptr);
    game.stepSeconds(0.5);
    for (eng::Sprite* tile : screen->burger.panel.tiles) {
        tap(tile);
        game.stepSeconds(1);
    }
    ASSERT_EQ(screen->step, Step::BurgerDone);
    tap(screen->burger.plate);
    tap(screen->burger.layers[1]);
    EXPECT_EQ(game.timesPlayed("eat 2.mp3"), 2);
    EXPECT_EQ(screen->step, Step::BurgerDone);
    EXPECT_EQ(pushes(), 0);
}

// The ingredients fall from above the screen onto the dish below the panel:
// they pass behind the panel, never across its tiles.
TEST_P(FoodMaker, IngredientsFallBehindTheTilePanel) {
    for (const int level : {1, 2}) {
        SCOPED_TRACE(level);
        Eat_FoodScreen* screen = open(level);
        ASSERT_NE(screen, nullptr);
        const bool burger = level == 1;
        const eng::Sprite* panel = burger ? screen->burger.panel.panel : screen->pizza.panel.panel;
        const Eat_FoodScreen::Tiles& falling =
            burger ? screen->burger.layers : screen->pizza.toppings;
        std::vector<const eng::Node*> drawn;
        screen->forEachInDrawOrder([&](eng::Node* node) { drawn.push_back(node); });
        const auto panelAt = std::find(drawn.begin(), drawn.end(), panel);
        for (const eng::Sprite* ingredient : falling)
            EXPECT_LT(std::find(drawn.begin(), drawn.end(), ingredient), panelAt)
                << ingredient->getFileName() << " is drawn over the panel";
        game.director().popToRootScene();
        game.stepFrames(1);
    }
}

// --- pizza ---------------------------------------------------------------------------

TEST_P(FoodMaker, PizzaToppingsThenTheKnifeCutsItIntoSlicesForTheBaby) {
    Eat_FoodScreen* screen = open(2);
    ASSERT_NE(screen, nullptr);
    const Eat_FoodScreen::Pizza& pizza = screen->pizza;
    game.stepSeconds(0.5);
    EXPECT_EQ(screen->step, Step::PizzaToppings);
    for (const std::size_t i : {3u, 1u, 0u, 2u}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(pizza.knife->getPosition(), Vec2(-500, 45)) << "the knife waits";
        tap(pizza.panel.tiles[i]);
        EXPECT_FALSE(screen->touchEnabled());
        game.stepSeconds(1);
        EXPECT_EQ(pizza.toppings[i]->getPosition(), Vec2(245, 195));
    }
    EXPECT_FALSE(pizza.panel.panel->isVisible());
    game.stepSeconds(0.8);
    EXPECT_EQ(pizza.knife->getPosition(), Vec2(100, 45));
    EXPECT_TRUE(screen->hand->isVisible());
    EXPECT_EQ(pizza.knife->getLocalZOrder(), 2);
    EXPECT_EQ(screen->awaitedGesture().target.get(), pizza.knife);

    const int picks = game.timesPlayed("10 - tools selcet.mp3");
    tap(pizza.knife);
    EXPECT_FALSE(screen->hand->isVisible());
    EXPECT_EQ(screen->step, Step::PizzaCutting);
    // A second tap during the cut changes nothing.
    game.stepSeconds(0.3);
    tap(pizza.knife);
    // Tap 0.65 s, first cut 0.9 s, turn 0.95 s, second cut 1.05 s: it falls apart.
    game.stepSeconds(3.55 - 0.3 - 0.1);
    EXPECT_EQ(pizza.knifeStage, KnifeStage::LastMove);
    EXPECT_EQ(screen->step, Step::PizzaCutting);
    EXPECT_TRUE(pizza.toppings[0]->isVisible());
    game.stepSeconds(0.2);
    EXPECT_EQ(screen->step, Step::PizzaSliced);
    EXPECT_EQ(game.timesPlayed("10 - tools selcet.mp3"), picks + 4);
    EXPECT_EQ(pizza.base->getOpacity(), 0);
    for (const eng::Sprite* topping : pizza.toppings) EXPECT_FALSE(topping->isVisible());
    for (std::size_t k = 0; k < 6; ++k) {
        EXPECT_TRUE(pizza.slices[k]->isVisible());
        EXPECT_EQ(pizza.slices[k]->getOpacity(), 255);
    }
    const std::array<int, 6> z{4, 5, 6, 3, 2, 1};  // slices 1..6
    for (std::size_t k = 0; k < 6; ++k) EXPECT_EQ(pizza.slices[k]->getLocalZOrder(), z[k]);

    game.stepSeconds(1.2);
    // The praise came, the knife rests mirrored, slice 3 lies lifted and turned.
    EXPECT_EQ(game.timesPlayed("awesome.mp3") + game.timesPlayed("particle.mp3"), 1);
    EXPECT_TRUE(pizza.knife->isFlippedX());
    EXPECT_EQ(pizza.knife->getPosition(), Vec2(80, 120));
    EXPECT_EQ(pizza.knife->getFileName(), "PizzaMakerScreen_Knife.png");
    EXPECT_EQ(pizza.slices[2]->getPosition(), Vec2(270, 150));
    EXPECT_FLOAT_EQ(pizza.slices[2]->getRotation(), -45);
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
    const Eat_FoodScreen::Pizza& pizza = screen->pizza;
    game.stepSeconds(0.2);
    tap(pizza.panel.tiles[0]);
    EXPECT_FALSE(pizza.toppings[0]->isVisible());
    game.stepSeconds(0.4);
    for (eng::Sprite* tile : pizza.panel.tiles) {
        tap(tile);
        tap(tile);
        game.stepSeconds(1);
    }
    const int picks = game.timesPlayed("10 - tools selcet.mp3");
    EXPECT_EQ(picks, 4);
    game.stepSeconds(1);
    // One knife entry: it stays put and the hand points at it.
    EXPECT_EQ(pizza.knife->getPosition(), Vec2(100, 45));
    EXPECT_EQ(pizza.knife->getNumberOfRunningActions(), 0u);
    EXPECT_TRUE(screen->hand->isVisible());
}

// --- hot dog and omelette -----------------------------------------------------------

TEST_P(FoodMaker, TheDisplayCountsByFiveEverySixTenthsAndStopsAtSixty) {
    Eat_FoodScreen* screen = open(3);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->stove.display->getString(), "00");
    game.stepSeconds(1);
    tap(screen->hotDog.plate);
    std::vector<std::string> shown{screen->stove.display->getString()};
    for (int count = 0; count < 14; ++count) {
        game.stepSeconds(0.6);
        shown.push_back(screen->stove.display->getString());
    }
    const std::vector<std::string> expected{"5",  "10", "15", "20", "25", "30", "35", "40",
                                            "45", "50", "55", "60", "60", "60", "60"};
    EXPECT_EQ(shown, expected);
}

TEST_P(FoodMaker, HotDogThenOmeletteThenTheBabyWithBoth) {
    Eat_FoodScreen* screen = open(3);
    ASSERT_NE(screen, nullptr);
    const Eat_FoodScreen::HotDog& hotDog = screen->hotDog;
    game.stepSeconds(1);
    EXPECT_TRUE(screen->hand->isVisible());
    tap(hotDog.plate);
    EXPECT_EQ(screen->step, Step::HotdogCooking);
    game.stepSeconds(0.5);
    EXPECT_TRUE(screen->stove.food->isVisible());
    EXPECT_FALSE(hotDog.sausage->isVisible());
    // A second tap on the plate and an early tap where the chopper will come do nothing.
    const int picks = game.timesPlayed("10 - tools selcet.mp3");
    tap(hotDog.plate);
    tap(hotDog.chopper);
    EXPECT_EQ(game.timesPlayed("10 - tools selcet.mp3"), picks);
    EXPECT_EQ(screen->step, Step::HotdogCooking);
    EXPECT_FALSE(hotDog.chopper->isVisible());

    game.stepSeconds(6.1 + 0.8);
    ASSERT_EQ(screen->step, Step::HotdogChopper);
    EXPECT_TRUE(screen->hand->isVisible());
    tap(hotDog.chopper);
    EXPECT_EQ(screen->step, Step::HotdogLifting);
    game.stepSeconds(1);
    EXPECT_FALSE(screen->stove.food->isVisible());
    game.stepSeconds(1.2);
    ASSERT_NE(hotDog.bunPlate, nullptr);
    EXPECT_FALSE(hotDog.bunSausage->isVisible());
    game.stepSeconds(1);
    EXPECT_EQ(screen->step, Step::HotdogToBun);
    tap(hotDog.plate);
    tap(hotDog.plate);
    EXPECT_EQ(screen->step, Step::HotdogInBun);
    game.stepSeconds(0.5);
    EXPECT_TRUE(hotDog.bunSausage->isVisible());
    EXPECT_EQ(pushes(), 0);
    game.stepSeconds(1.1);
    // The food maker again, now with the omelette; never the baby yet.
    ASSERT_EQ(pushes(), 1);
    EXPECT_EQ(Level_Index, 5);
    EXPECT_EQ(Food_Index, 1);
    Eat_FoodScreen* next = game.runningLayer<Eat_FoodScreen>();
    ASSERT_NE(next, nullptr);
    ASSERT_NE(next, screen);
    EXPECT_EQ(next->step, Step::OmeletteComing);

    game.stepSeconds(1);
    tap(next->omelette.plate);
    EXPECT_EQ(next->step, Step::OmeletteFrying);
    EXPECT_FALSE(next->touchEnabled());
    game.stepSeconds(5.0 + 0.7);
    ASSERT_EQ(next->step, Step::OmeletteSpatula);
    EXPECT_TRUE(next->hand->isVisible());
    tap(next->omelette.spatula);
    game.stepSeconds(2.2);
    EXPECT_EQ(next->step, Step::OmeletteLeaving);
    EXPECT_TRUE(next->omelette.onPlate->isVisible());
    EXPECT_EQ(pushes(), 1);
    game.stepSeconds(1.7);
    EXPECT_EQ(pushes(), 2);
    EXPECT_EQ(topName(), "Eat_FoodScreenBaby");
    EXPECT_EQ(Food_Index, 3);
    game.stepSeconds(5);
    EXPECT_EQ(pushes(), 2) << "each dish hands over once";
}

TEST_P(FoodMaker, TheOmelettesDisplayReachingSixtyNeverCallsTheSpatulaBack) {
    Eat_FoodScreen* screen = open(5);
    ASSERT_NE(screen, nullptr);
    game.stepSeconds(1);
    tap(screen->omelette.plate);
    // The display reaches 60 7.35 s after the egg, while the spatula carries
    // the omelette over.
    game.stepSeconds(5.7);
    ASSERT_EQ(screen->step, Step::OmeletteSpatula);
    tap(screen->omelette.spatula);
    game.stepSeconds(1.7);
    EXPECT_EQ(screen->stove.display->getString(), "60");
    EXPECT_EQ(screen->step, Step::OmeletteLifting);
    game.stepSeconds(0.6);
    EXPECT_EQ(screen->step, Step::OmeletteLeaving);
    EXPECT_FALSE(screen->omelette.spatula->isVisible());
    EXPECT_FALSE(screen->hand->isVisible());
    game.stepSeconds(1.6);
    EXPECT_EQ(pushes(), 1);
    EXPECT_EQ(Food_Index, 3);
    EXPECT_FALSE(screen->omelette.spatula->isVisible());
}

// The omelette served on the small plate is drawn for it: unturned, and
// inside the plate's inner circle (428 x 164 about the picture's point
// (278, 144)), where the plate carries it on every window.
TEST_P(FoodMaker, TheServedOmeletteLiesFlatInsideTheSmallPlate) {
    Eat_FoodScreen* screen = open(5);
    ASSERT_NE(screen, nullptr);
    game.stepSeconds(1);
    tap(screen->omelette.plate);
    game.stepSeconds(5.7);
    tap(screen->omelette.spatula);
    game.stepSeconds(3);
    ASSERT_EQ(screen->step, Step::OmeletteLeaving);
    const eng::Sprite* served = screen->omelette.onPlate;
    ASSERT_TRUE(served->isVisible());
    EXPECT_FLOAT_EQ(served->getRotation(), 0);
    EXPECT_FLOAT_EQ(screen->omelette.plate->getRotation(), 0);
    const eng::Rect inner(278 - 214, 144 - 82, 428, 164);
    const eng::Rect box = served->getBoundingBox();
    EXPECT_GE(box.minX(), inner.minX());
    EXPECT_LE(box.maxX(), inner.maxX());
    EXPECT_GE(box.minY(), inner.minY());
    EXPECT_LE(box.maxY(), inner.maxY());
    // Drawn at the plate's own scale: never blown up.
    EXPECT_LE(served->getScale(), 1.0f);
}

// --- toast ---------------------------------------------------------------------------

TEST_P(FoodMaker, ToastPopsFrontThenBackAndGoesToTheBabyFourteenSecondsAfterTheTap) {
    Eat_FoodScreen* screen = open(4);
    ASSERT_NE(screen, nullptr);
    const Eat_FoodScreen::Toast& toast = screen->toast;
    EXPECT_TRUE(screen->hand->isVisible());
    tap(toast.toaster);
    EXPECT_EQ(screen->step, Step::Toasting);
    EXPECT_FALSE(screen->hand->isVisible());
    game.stepSeconds(0.3);
    EXPECT_EQ(toast.lever->getPosition(), Vec2(372, 105));
    EXPECT_EQ(game.timesPlayed("ToasterSoung.mp3"), 1);
    // A second tap does nothing.
    tap(toast.toaster);
    EXPECT_EQ(game.timesPlayed("10 - tools selcet.mp3"), 1);

    game.stepSeconds(7.2 - 0.3 - 0.1);
    EXPECT_EQ(screen->step, Step::Toasting);
    game.stepSeconds(0.2);
    // The first stage: the shaking stops, the front slice pops onto Bread1.
    EXPECT_EQ(screen->step, Step::ToastFirstSlice);
    EXPECT_FLOAT_EQ(toast.toaster->getScale(), screen->factorMin);
    EXPECT_EQ(toast.frontSlice->getLocalZOrder(), 5);
    EXPECT_EQ(toast.backSlice->getLocalZOrder(), 0);
    game.stepSeconds(1);
    EXPECT_FALSE(toast.frontSlice->isVisible());
    EXPECT_TRUE(toast.firstOnPlate->isVisible());
    EXPECT_FALSE(toast.secondOnPlate->isVisible());
    EXPECT_EQ(toast.firstOnPlate->getFileName(), "TosterMakerScreen_Bread1.png");

    game.stepSeconds(10.45 - 8.3 - 0.1);
    EXPECT_EQ(screen->step, Step::ToastFirstSlice);
    game.stepSeconds(0.2);
    EXPECT_EQ(screen->step, Step::ToastSecondSlice);
    game.stepSeconds(1);
    EXPECT_TRUE(toast.secondOnPlate->isVisible());
    EXPECT_FALSE(toast.backSlice->isVisible());

    game.stepSeconds(14.45 - 11.55 - 0.15);
    EXPECT_EQ(pushes(), 0);
    EXPECT_EQ(toast.lever->getPosition(), Vec2(372, 105)) << "the lever stays down";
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
    const Vec2 plate = screen->toast.plate->getPosition();
    const Vec2 toaster = screen->toast.toaster->getPosition();
    EXPECT_NEAR((toaster.x - plate.x) / screen->factorMin, 320, 0.01);
    EXPECT_NEAR((toaster.y - plate.y) / screen->factorMin, 380, 0.01);
    EXPECT_FLOAT_EQ(screen->toast.plate->getScale(), screen->factorMin);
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
