#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "app/DataFolder.h"
#include "app/GameState.h"
#include "app/SceneManager.h"
#include "engine/base/Files.h"
#include "engine/director/Director.h"
#include "engine/render/RenderTexture.h"
#include "scenes/common/DragAndDrop.h"
#include "scenes/common/SceneNames.h"
#include "scenes/common/StandInScene.h"
#include "scenes/feeding/Eat_FoodScreenBaby.h"
#include "tests/game/PlaySceneContract.h"
#include "tests/support/GameHarness.h"
#include "tests/support/TempFolder.h"

namespace {

using eng::Vec2;
using testing_support::GameHarness;
using Baby = Eat_FoodScreenBaby;
using Dish = Baby::Dish;
using Step = Baby::Step;
using Dot = Baby::DotStage;
using Spoon = Baby::SpoonStage;

// The Food_Index that serves the dish.
constexpr int32_t codeOf(Dish dish) {
    return static_cast<int32_t>(dish);
}

// The baby served `dish` over a level list stand-in, at the parameter's window.
class Feeding : public ::testing::TestWithParam<eng::Size> {
protected:
    Feeding() { SetWritableFolder(data.path().string()); }
    ~Feeding() override { SetWritableFolder(previousFolder); }

    // Opens the dish and runs `frames` frames (the first is the switch).
    Baby* serve(Dish dish, int frames = 2) { return serve(codeOf(dish), frames); }
    Baby* serve(int32_t dish, int frames = 2) {
        game.reset();  // the old game lets go of the host before the new one takes it
        game = std::make_unique<GameHarness>(GetParam());
        SetWritableFolder(data.path().string());  // this test's own, to look into
        game->start(kit::StandIn::createScene("LevelScreen"));
        game->host().calls.clear();
        Level_Index = 0;
        Food_Index = dish;
        SceneManager::OnEat_FoodScreenBaby();
        game->stepFrames(frames);
        return game->runningLayer<Baby>();
    }

    static Vec2 view(const eng::Node* node) { return GameHarness::viewOf(node); }
    // A finger path of a few points from a to b.
    static std::vector<Vec2> path(Vec2 a, Vec2 b) { return GameHarness::path(a, b, 6); }
    // The stack grows by exactly one scene, `next`, and only after `seconds`.
    void expectHandOffAfter(double seconds, const std::string& next) {
        const std::size_t depth = game->stackDepth();
        game->stepSeconds(seconds - 0.1);
        EXPECT_EQ(game->stackDepth(), depth) << "handed over too early";
        game->stepSeconds(0.2);
        ASSERT_EQ(game->stackDepth(), depth + 1) << "no hand-off";
        EXPECT_EQ(game->topLayerName(), next);
        game->stepSeconds(5);
        EXPECT_EQ(game->stackDepth(), depth + 1) << "a second hand-off";
    }
    // Picks the food up at its plate or stand and meets the mouth with one
    // move, so the baby starts eating right now.
    void feedFrom(const eng::Node* plate, Baby* baby) {
        game->press(view(plate));
        game->stepFrames(1);
        game->moveTo(view(baby->mouthZone));
        game->release(view(baby->mouthZone));
    }

    const std::string previousFolder = WritableFolder();
    testing_support::TempFolder data;
    std::unique_ptr<GameHarness> game;
};

// --- what each dish lays out ---------------------------------------------------------

struct DishCase {
    int32_t dish;
    Step startStep;
    int intertialCalls;
    bool carriedToTheMouth;
};

TEST_P(Feeding, EachDishCodeLaysOutItsDishAndStartStep) {
    const std::vector<DishCase> dishes{
        {0, Step::NoDish, 0, false},
        {codeOf(Dish::Soup), Step::SoupStart, 1, false},
        {codeOf(Dish::Juice), Step::Sipping, 0, false},
        {codeOf(Dish::HotdogAndOmelette), Step::PairWaiting, 1, true},
        {codeOf(Dish::Pizza), Step::PizzaWaiting, 0, true},
        {codeOf(Dish::Toast), Step::ToastWaiting, 0, true},
        {codeOf(Dish::Burger), Step::Biting, 0, false},
        {7, Step::NoDish, 0, false},
    };
    for (const DishCase& c : dishes) {
        SCOPED_TRACE("Food_Index " + std::to_string(c.dish));
        Baby* baby = serve(c.dish);
        ASSERT_NE(baby, nullptr);
        EXPECT_EQ(baby->step, c.startStep);
        EXPECT_EQ(game->hostCallCount("IntertialCall"), c.intertialCalls);
        EXPECT_EQ(game->hostCallCount("BannerShow_Header"), 1);
        EXPECT_EQ(baby->body->getParent(), baby->babyRoot);
        EXPECT_EQ(baby->babyRoot->getOpacity(), 0);
        const auto is = [&](Dish dish) { return c.dish == codeOf(dish); };
        EXPECT_EQ(baby->bowl != nullptr, is(Dish::Soup) || is(Dish::Juice));
        EXPECT_EQ(baby->spoon != nullptr, is(Dish::Soup));
        EXPECT_EQ(baby->hotdog != nullptr && baby->omelette != nullptr,
                  is(Dish::HotdogAndOmelette));
        EXPECT_EQ(baby->pizza != nullptr, is(Dish::Pizza));
        EXPECT_EQ(baby->toast != nullptr, is(Dish::Toast));
        EXPECT_EQ(baby->burgerPlate != nullptr, is(Dish::Burger));
        // The hand shows a spoon tap or a carry; the juice and the burger have none.
        EXPECT_EQ(baby->hand->isVisible(), is(Dish::Soup) || c.carriedToTheMouth);
        if (c.carriedToTheMouth) {
            // The baby's mouth lies in the zone the food must reach.
            const eng::Rect zone = kit::screenBox(*baby->mouthZone);
            const eng::Rect lips = kit::screenBox(*baby->mouth);
            EXPECT_TRUE(zone.containsPoint({lips.midX(), lips.midY()}));
            EXPECT_EQ(baby->mouthZone->getPosition(), baby->chairPoint(0, 0));
        }
        const bool dishless = c.dish == 0 || c.dish == 7;
        EXPECT_EQ(baby->awaitedGesture().kind == kit::Gesture::Kind::None, dishless);
    }
}

TEST_P(Feeding, WithoutADishOnlyGoingBackDoesAnything) {
    Baby* baby = serve(0);
    ASSERT_NE(baby, nullptr);
    const eng::Size window = GetParam();
    for (float y = 0.3f; y < 1; y += 0.2f)
        for (float x = 0.1f; x < 1; x += 0.2f)
            game->drag(
                path({x * window.width, y * window.height}, {window.width / 2, window.height / 3}));
    game->stepSeconds(5);
    EXPECT_EQ(game->stackDepth(), 2u);
    EXPECT_EQ(game->audio().effectsPlayed().size(), 0u);
    game->tap(view(baby->backButton));
    game->pressBack();
    EXPECT_EQ(game->hostCallCount("GoBack"), 2);
    EXPECT_EQ(game->timesPlayed("MenuOpen.mp3"), 1);
}

// --- soup -----------------------------------------------------------------------------

TEST_P(Feeding, FourSpoonTripsFinishTheSoupAndLeadToTheFruitTapping) {
    Baby* baby = serve(Dish::Soup);
    ASSERT_NE(baby, nullptr);
    struct Trip {
        Spoon stageAfter;
        double seconds;  // until the spoon is back and the hand points again
    };
    const std::vector<Trip> trips{
        {Spoon::Filled, 0.8}, {Spoon::Emptied, 1.65}, {Spoon::FilledAgain, 0.8}};
    for (const Trip& trip : trips) {
        ASSERT_EQ(baby->awaitedGesture().kind, kit::Gesture::Kind::Tap);
        EXPECT_EQ(baby->awaitedGesture().target.get(), baby->spoon);
        game->tap(view(baby->spoon));
        EXPECT_EQ(Baby::stageOf<Spoon>(baby->spoon), trip.stageAfter);
        EXPECT_EQ(baby->step, Step::SpoonMoving);
        EXPECT_FALSE(baby->hand->isVisible());
        game->stepSeconds(trip.seconds);
        EXPECT_TRUE(baby->hand->isVisible());
        EXPECT_EQ(baby->step, Step::SpoonWaiting);
    }
    EXPECT_EQ(baby->spoon->getFileName(), "Soup_spoon1.png");
    EXPECT_EQ(game->timesPlayed("drinkGlass.mp3"), 1);
    game->tap(view(baby->spoon));
    EXPECT_EQ(baby->step, Step::SoupLastSpoon);
    EXPECT_EQ(Baby::stageOf<Spoon>(baby->spoon), Spoon::EmptiedAgain);
    game->stepSeconds(1.65);
    EXPECT_EQ(game->timesPlayed("drinkGlass.mp3"), 2);
    EXPECT_EQ(game->timesPlayed("10 - tools selcet.mp3"), 4);
    EXPECT_EQ(game->timesPlayed("done.mp3"), 1);
    // The spoon is done: more taps start nothing.
    game->tap(view(baby->spoon));
    EXPECT_EQ(game->timesPlayed("10 - tools selcet.mp3"), 4);
    expectHandOffAfter(0.6, "Fruit_TapingGame");
    EXPECT_EQ(game->timesPlayed("done.mp3"), 1);
}

// Taps on the spoon on its way change nothing: it finishes its trip, the
// hand shows again, and only then does a tap send it on.
TEST_P(Feeding, TheSpoonOnItsWayFinishesItsTripBeforeTheNextTap) {
    Baby* baby = serve(Dish::Soup);
    ASSERT_NE(baby, nullptr);
    game->tap(view(baby->spoon));
    for (int tap = 0; tap < 3; ++tap) {
        game->stepSeconds(0.2);
        game->tap(view(baby->spoon));
    }
    EXPECT_EQ(Baby::stageOf<Spoon>(baby->spoon), Spoon::Filled);
    EXPECT_EQ(game->timesPlayed("10 - tools selcet.mp3"), 1);
    EXPECT_FALSE(baby->hand->isVisible());
    game->stepSeconds(0.3);
    ASSERT_EQ(baby->step, Step::SpoonWaiting);
    game->tap(view(baby->spoon));
    EXPECT_EQ(Baby::stageOf<Spoon>(baby->spoon), Spoon::Emptied);
}

TEST_P(Feeding, TheSpoonFedAtTheMouthTouchesIt) {
    Baby* baby = serve(Dish::Soup);
    ASSERT_NE(baby, nullptr);
    game->tap(view(baby->spoon));
    game->stepSeconds(0.8);
    game->tap(view(baby->spoon));
    game->stepSeconds(0.6);  // at the mouth, waiting
    EXPECT_TRUE(kit::screenBox(*baby->spoon).intersectsRect(kit::screenBox(*baby->mouth)));
    EXPECT_EQ(baby->mouth->getFileName(), "Bath_RoomScreen_Baby_Face_Lip.png");
}

// --- juice ----------------------------------------------------------------------------

TEST_P(Feeding, TenSipsEmptyTheGlassAndTheFoodMakerMakesTheHotDog) {
    Baby* baby = serve(Dish::Juice);
    ASSERT_NE(baby, nullptr);
    for (int sip = 1; sip <= 10; ++sip) {
        SCOPED_TRACE(sip);
        ASSERT_EQ(baby->awaitedGesture().target.get(), baby->bowl);
        game->tap(view(baby->bowl));
        EXPECT_EQ(baby->bowl->getTag(), sip + 1);
        game->stepFrames(3);
    }
    EXPECT_EQ(game->timesPlayed("drinkGlass.mp3"), 10);
    EXPECT_FALSE(baby->bowlLiquid->isVisible());
    EXPECT_EQ(baby->bowlLiquid->getScaleX(), 0.45f);
    EXPECT_EQ(game->timesPlayed("done.mp3"), 1);
    game->tap(view(baby->bowl));
    EXPECT_EQ(game->timesPlayed("drinkGlass.mp3"), 10) << "an eleventh sip";
    expectHandOffAfter(2, "Eat_FoodScreen");
    EXPECT_EQ(Level_Index, 3);
}

TEST_P(Feeding, TheJuiceSinksAndNarrowsSipBySip) {
    Baby* baby = serve(Dish::Juice);
    ASSERT_NE(baby, nullptr);
    const std::vector<Vec2> afterSip{{1, 0.9f},     {1, 0.8f},    {1, 0.7f},      {0.9f, 0.6f},
                                     {0.85f, 0.5f}, {0.8f, 0.4f}, {0.725f, 0.3f}, {0.65f, 0.2f},
                                     {0.55f, 0.1f}, {0.45f, 0}};
    EXPECT_EQ(baby->bowlLiquid->getScaleY(), 0.95f);
    for (const Vec2 scale : afterSip) {
        game->tap(view(baby->bowl));
        EXPECT_EQ(baby->bowlLiquid->getScaleX(), scale.x);
        EXPECT_EQ(baby->bowlLiquid->getScaleY(), scale.y);
    }
}

// --- hot dog and omelette --------------------------------------------------------------

TEST_P(Feeding, HotDogAndOmeletteInEitherOrderThenThePizza) {
    for (const bool hotdogFirst : {true, false}) {
        SCOPED_TRACE(hotdogFirst ? "hot dog first" : "omelette first");
        Baby* baby = serve(Dish::HotdogAndOmelette);
        ASSERT_NE(baby, nullptr);
        eng::Sprite* firstPlate = hotdogFirst ? baby->hotdogPlate : baby->omelettePlate;
        eng::Sprite* secondPlate = hotdogFirst ? baby->omelettePlate : baby->hotdogPlate;
        eng::Sprite* first = hotdogFirst ? baby->hotdog : baby->omelette;
        eng::Sprite* second = hotdogFirst ? baby->omelette : baby->hotdog;

        feedFrom(firstPlate, baby);
        EXPECT_EQ(baby->step, Step::Eating);
        EXPECT_FALSE(baby->touchEnabled()) << "touch stays on while eating";
        EXPECT_FALSE(baby->hand->isVisible());
        EXPECT_EQ(game->timesPlayed("eat 2.mp3"), 1);
        // The back button is ignored while the baby eats; the back key is not.
        game->tap(view(baby->backButton));
        EXPECT_EQ(game->hostCallCount("GoBack"), 0);
        game->pressBack();
        EXPECT_EQ(game->hostCallCount("GoBack"), 1);
        game->stepSeconds(1.05);
        EXPECT_FALSE(first->isVisible());
        EXPECT_TRUE(baby->touchEnabled());
        EXPECT_EQ(baby->step, Step::PairWaiting);
        // The second food has no hand; its plate is what is published.
        EXPECT_FALSE(baby->hand->isVisible());
        EXPECT_EQ(baby->awaitedGesture().target.get(), secondPlate);

        // The emptied plate does nothing more.
        game->tap(view(firstPlate));
        EXPECT_EQ(baby->step, Step::PairWaiting);
        EXPECT_EQ(game->timesPlayed("MenuOpen.mp3"), 1);
        game->stepSeconds(1);
        EXPECT_EQ(game->stackDepth(), 2u) << "one food eaten is not the end";

        feedFrom(secondPlate, baby);
        EXPECT_EQ(game->timesPlayed("eat 2.mp3"), 2);
        game->stepSeconds(1.3);
        EXPECT_FALSE(second->isVisible());
        EXPECT_EQ(baby->step, Step::Finished) << "the pair is not celebrated";
        expectHandOffAfter(1.9, "Eat_FoodScreen");
        EXPECT_EQ(Level_Index, 2);
    }
}

TEST_P(Feeding, AnEatenPlateNeitherBlocksTheOtherNorHandsOverTwice) {
    Baby* baby = serve(Dish::HotdogAndOmelette);
    ASSERT_NE(baby, nullptr);
    feedFrom(baby->hotdogPlate, baby);
    game->stepSeconds(1.5);
    // Tapping the empty hot dog plate and dragging to the mouth eats nothing.
    feedFrom(baby->hotdogPlate, baby);
    EXPECT_EQ(game->timesPlayed("eat 2.mp3"), 1);
    EXPECT_EQ(baby->step, Step::PairWaiting);
    // The omelette is still free to take.
    feedFrom(baby->omelettePlate, baby);
    EXPECT_EQ(game->timesPlayed("eat 2.mp3"), 2);
    game->stepSeconds(3.3);
    EXPECT_EQ(game->stackDepth(), 3u);
    for (int i = 0; i < 4; ++i) baby->CallNext_Task();
    game->stepSeconds(3);
    EXPECT_EQ(game->stackDepth(), 3u);
}

// --- drag rules (pizza, toast) -----------------------------------------------------------

TEST_P(Feeding, CarriedFoodStaysWhereTheFingerLiftsAndIsEatenOnlyAtTheMouth) {
    struct Carry {
        Dish dish;
        Step carried;
    };
    for (const Carry c :
         {Carry{Dish::Pizza, Step::PizzaCarried}, Carry{Dish::Toast, Step::ToastCarried}}) {
        SCOPED_TRACE(codeOf(c.dish));
        Baby* baby = serve(c.dish);
        ASSERT_NE(baby, nullptr);
        const bool pizza = c.dish == Dish::Pizza;
        eng::Sprite* plate = pizza ? baby->pizzaStand : baby->toastPlate;
        eng::Sprite* food = pizza ? baby->pizza : baby->toast;
        const Vec2 mouth = view(baby->mouthZone);
        const Vec2 side = view(plate) + Vec2{GetParam().width * 0.3f, 0};
        // A move before the plate is tapped carries nothing.
        game->drag(path(side, mouth));
        EXPECT_EQ(game->timesPlayed("eat 2.mp3"), 0);
        EXPECT_EQ(food->getPosition(), baby->stretched(pizza ? Vec2{310, 235} : Vec2{320, 220}));
        // Picked up and let go beside the plate: it stays there, still carried,
        // and the hand shows the drag from where it lies now.
        game->drag(path(view(plate), side));
        EXPECT_EQ(baby->step, c.carried);
        EXPECT_EQ(view(food), side);
        EXPECT_EQ(baby->awaitedGesture().kind, kit::Gesture::Kind::Drag);
        EXPECT_EQ(baby->awaitedGesture().target.get(), food);
        const Vec2 handAt = baby->hand->getPosition();
        EXPECT_TRUE(baby->hand->isVisible());
        EXPECT_LT(handAt.distance(food->getPosition()), handAt.distance(plate->getPosition()))
            << "the hand still starts at the plate";
        if (pizza) {
            EXPECT_FALSE(baby->pizzaShadow->isVisible());
        }
        // The next drag, begun anywhere, carries it on to the mouth.
        game->drag(path(view(baby->backButton) + Vec2{0, GetParam().height * 0.3f}, mouth));
        EXPECT_NE(baby->step, c.carried);
        EXPECT_GE(game->timesPlayed("eat 2.mp3"), 1);
        EXPECT_FALSE(baby->touchEnabled());
    }
}

TEST_P(Feeding, ThePizzaIsEatenInThreeBitesThenTheToastIsMade) {
    Baby* baby = serve(Dish::Pizza);
    ASSERT_NE(baby, nullptr);
    feedFrom(baby->pizzaStand, baby);
    EXPECT_EQ(baby->pizza->getPosition(), (baby->chairPoint(20, -60) - Vec2{0, 75}));
    EXPECT_EQ(baby->mouth->getFileName(), "Bath_RoomScreen_Baby_Face_Lip.png");
    // The slice's pictures in the order they show, until it is gone.
    std::vector<std::string> shown{baby->pizza->getFileName()};
    for (int frame = 0; baby->pizza->isVisible(); ++frame) {
        ASSERT_LT(frame, 600) << "the slice is never eaten";
        game->stepFrames(1);
        if (baby->pizza->getFileName() != shown.back()) shown.push_back(baby->pizza->getFileName());
    }
    EXPECT_EQ(shown,
              (std::vector<std::string>{
                  "PizzaMakerScreen_Pizza_parts_3.png", "PizzaMakerScreen_Pizza_parts_3_1.png",
                  "PizzaMakerScreen_Pizza_parts_3_2.png", "PizzaMakerScreen_Pizza_parts_3_3.png"}));
    EXPECT_EQ(game->timesPlayed("eat 2.mp3"), 4);
    EXPECT_TRUE(baby->touchEnabled());
    EXPECT_EQ(game->timesPlayed("done.mp3"), 1);
    expectHandOffAfter(Baby::kCelebrationSeconds, "Eat_FoodScreen");
    EXPECT_EQ(Level_Index, 4);
}

TEST_P(Feeding, TheToastIsCelebratedFirstAndThenTheBurgerIsMade) {
    Baby* baby = serve(Dish::Toast);
    ASSERT_NE(baby, nullptr);
    feedFrom(baby->toastPlate, baby);
    game->stepSeconds(1.05);
    EXPECT_EQ(game->timesPlayed("eat 2.mp3"), 2);
    EXPECT_FALSE(baby->toast->isVisible());
    EXPECT_EQ(baby->step, Step::Eating);
    game->stepSeconds(0.2);
    EXPECT_EQ(baby->step, Step::Finished);
    EXPECT_NE(baby->lastParticle, nullptr);
    expectHandOffAfter(Baby::kCelebrationSeconds, "Eat_FoodScreen");
    EXPECT_EQ(Level_Index, 1);
}

// A visit keeps to the dish it was made for, whatever Food_Index the story
// sets above it later.
TEST_P(Feeding, AVisitKeepsToItsDishWhateverFoodIndexSaysLater) {
    Baby* baby = serve(Dish::Soup);
    ASSERT_NE(baby, nullptr);
    Food_Index = codeOf(Dish::HotdogAndOmelette);
    game->tap(view(baby->spoon));
    EXPECT_EQ(Baby::stageOf<Spoon>(baby->spoon), Spoon::Filled);
    EXPECT_EQ(baby->step, Step::SpoonMoving);
}

// --- burger -------------------------------------------------------------------------------

TEST_P(Feeding, TheBurgerSnapshotIsSavedAndCoversTheHiddenBurger) {
    Baby* baby = serve(Dish::Burger, 3);
    ASSERT_NE(baby, nullptr);
    EXPECT_TRUE(std::filesystem::exists(data.path() / "screeshot.png"));
    ASSERT_NE(baby->biteCanvas, nullptr);
    EXPECT_TRUE(baby->biteCanvas->isVisible());
    EXPECT_FALSE(baby->burgerStack->isVisible());
    EXPECT_EQ(baby->biteCanvas->pixelWidth(), static_cast<int>(GetParam().width));
    EXPECT_EQ(baby->biteCanvas->getLocalZOrder(), 15);
    EXPECT_EQ(baby->backButton->getLocalZOrder(), 1000);
}

// The switch frame shows the live burger; the next takes the still picture
// and hides it, the one after writes the picture.
TEST_P(Feeding, TheBurgerIsTakenAsAPictureInTheFrameAfterTheSwitchAndWrittenInTheNext) {
    Baby* baby = serve(Dish::Burger, 1);
    ASSERT_NE(baby, nullptr);
    ASSERT_NE(baby->biteCanvas, nullptr);
    EXPECT_TRUE(baby->burgerStack->isVisible());
    EXPECT_FALSE(baby->biteCanvas->isVisible());
    game->stepFrames(1);
    EXPECT_TRUE(baby->biteCanvas->isVisible());
    EXPECT_FALSE(baby->burgerStack->isVisible());
    EXPECT_FALSE(std::filesystem::exists(data.path() / "screeshot.png"));
    game->stepFrames(1);
    EXPECT_TRUE(std::filesystem::exists(data.path() / "screeshot.png"));
}

// A finger that comes before the picture is taken still bites: the picture
// is taken and written first, and the bite goes into it.
TEST_P(Feeding, ABiteBeforeTheBurgerPictureIsTakenBitesThePicture) {
    Baby* baby = serve(Dish::Burger, 1);
    ASSERT_NE(baby, nullptr);
    ASSERT_FALSE(baby->biteCanvas->isVisible());
    game->press(view(baby->biteDots[0]));
    EXPECT_TRUE(baby->biteCanvas->isVisible());
    EXPECT_FALSE(baby->burgerStack->isVisible());
    EXPECT_NE(Baby::stageOf<Dot>(baby->biteDots[0]), Dot::Whole);
    EXPECT_GE(game->timesPlayed("eat 2.mp3"), 1);
    eng::files::finishBackgroundWrites();
    EXPECT_TRUE(std::filesystem::exists(data.path() / "screeshot.png"));
}

// Leaving before the frame that writes it still writes the picture.
TEST_P(Feeding, TheBurgerPictureIsWrittenWhenTheSceneLeavesAtOnce) {
    Baby* baby = serve(Dish::Burger, 2);
    ASSERT_NE(baby, nullptr);
    ASSERT_TRUE(baby->biteCanvas->isVisible());
    ASSERT_FALSE(std::filesystem::exists(data.path() / "screeshot.png"));
    eng::Director::instance().popScene();
    game->stepFrames(1);
    EXPECT_TRUE(std::filesystem::exists(data.path() / "screeshot.png"));
}

TEST_P(Feeding, EveryBitePointLiesOnTheBurgerAndTheBurgerEndsAtTheFridge) {
    Baby* baby = serve(Dish::Burger);
    ASSERT_NE(baby, nullptr);
    const eng::Size window = GetParam();
    const eng::Rect onScreen{0, 0, window.width, window.height};
    for (std::size_t i = Baby::kBitePoints; i < Baby::kBiteDotCount; ++i)
        EXPECT_FALSE(onScreen.intersectsRect(kit::screenBox(*baby->biteDots[i]))) << "dot " << i;

    // A tap beside the burger cuts nothing.
    game->tap({window.width * 0.05f, window.height * 0.5f});
    EXPECT_EQ(game->timesPlayed("eat 2.mp3"), 0);

    bool severalAtOnce = false;
    int taps = 0;
    for (std::size_t i = 0; i < Baby::kBitePoints; ++i) {
        if (Baby::stageOf<Dot>(baby->biteDots[i]) != Dot::Whole) continue;
        SCOPED_TRACE("dot " + std::to_string(i));
        EXPECT_EQ(baby->awaitedGesture().target.get(), baby->biteDots[i]);
        const int before = game->timesPlayed("eat 2.mp3");
        game->tap(view(baby->biteDots[i]));
        ++taps;
        EXPECT_NE(Baby::stageOf<Dot>(baby->biteDots[i]), Dot::Whole) << "the dot is out of reach";
        const int bitten = game->timesPlayed("eat 2.mp3") - before;
        EXPECT_GE(bitten, 1);
        severalAtOnce = severalAtOnce || bitten > 1;
        game->stepFrames(2);
    }
    EXPECT_TRUE(severalAtOnce);
    EXPECT_LT(taps, 14);
    EXPECT_EQ(game->timesPlayed("eat 2.mp3"), 14);
    EXPECT_EQ(baby->step, Step::Finished);
    EXPECT_EQ(game->timesPlayed("done.mp3"), 1);
    for (std::size_t i = Baby::kBitePoints; i < Baby::kBiteDotCount; ++i)
        EXPECT_EQ(Baby::stageOf<Dot>(baby->biteDots[i]), Dot::Whole);
    // Taps after the end bite nothing more.
    game->tap(view(baby->burgerPlate));
    EXPECT_EQ(game->timesPlayed("eat 2.mp3"), 14);
    EXPECT_EQ(game->hostCallCount("IntertialCall"), 0);
    expectHandOffAfter(Baby::kCelebrationSeconds, "FridgeCleaning");
    EXPECT_EQ(game->hostCallCount("IntertialCall"), 1);
}

// The bite points count the bites, but the bites leave pieces between them
// in the still picture. Each piece is eaten by a bite of its own, with
// crumbs, before the picture goes: nothing of the burger vanishes with it,
// and only a bare plate slides away.
TEST_P(Feeding, EveryPieceTheBitesLeaveIsEatenBeforeThePictureGoes) {
    Baby* baby = serve(Dish::Burger);
    ASSERT_NE(baby, nullptr);
    EXPECT_FLOAT_EQ(baby->leftovers.share(), 1);
    // The child taps where the published gesture points.
    while (baby->step == Step::Biting) {
        ASSERT_EQ(baby->awaitedGesture().kind, kit::Gesture::Kind::Tap);
        game->tap(view(baby->awaitedGesture().target.get()));
        if (baby->step == Step::Biting) game->stepFrames(2);
    }
    const float leftAfterTheBitePoints = baby->leftovers.share();
    ASSERT_GT(leftAfterTheBitePoints, 0.05f) << "nothing left to eat: the case does not arise";
    ASSERT_LT(leftAfterTheBitePoints, 1.0f);

    const Vec2 platePlace = baby->burgerPlate->getPosition();
    const int eatSounds = game->timesPlayed("eat 2.mp3");
    for (int frame = 0; baby->biteCanvas->isVisible(); ++frame) {
        ASSERT_LT(frame, 120) << "the picture never goes";
        EXPECT_EQ(baby->burgerPlate->getPosition(), platePlace)
            << "the plate left under the picture";
        game->stepFrames(1);
    }
    EXPECT_TRUE(baby->leftovers.empty()) << baby->leftovers.share() << " of the burger vanished";
    EXPECT_GT(game->timesPlayed("eat 2.mp3"), eatSounds) << "the last pieces went without a bite";
    EXPECT_EQ(game->stackDepth(), 2u);
    game->stepSeconds(1);
    EXPECT_FALSE(baby->burgerPlate->isVisible());
}

// A child who bites all over the burger and nowhere beside it leaves only
// crumbs, and the burger is finished although the bite points on the plate
// below it were never bitten.
TEST_P(Feeding, BitingAllOverTheBurgerFinishesIt) {
    Baby* baby = serve(Dish::Burger);
    ASSERT_NE(baby, nullptr);
    const eng::Rect burger = baby->leftovers.box();
    // Bites half a bite apart, row by row from the top.
    const float spacing = kit::screenBox(*baby->eraser).size.width / 2;
    for (float y = burger.maxY() - spacing / 2; y > burger.minY(); y -= spacing)
        for (float x = burger.minX() + spacing / 2; x < burger.maxX(); x += spacing) {
            if (baby->step != Step::Biting) break;
            game->tap(game->director().convertToUI({x, y}));
            game->stepFrames(1);
        }
    const auto whole =
        std::count_if(baby->biteDots.begin(), baby->biteDots.begin() + Baby::kBitePoints,
                      [](const eng::Sprite* dot) { return Baby::stageOf<Dot>(dot) == Dot::Whole; });
    EXPECT_GT(whole, 0) << "every bite point was bitten: the case does not arise";
    EXPECT_EQ(baby->step, Step::Finished) << "crumbs are left, yet the baby waits for a bite";
}

INSTANTIATE_TEST_SUITE_P(Windows, Feeding,
                         ::testing::Values(eng::Size{640, 1136}, eng::Size{1536, 2048},
                                           eng::Size{1080, 2400}),
                         [](const ::testing::TestParamInfo<eng::Size>& param) {
                             return std::to_string(static_cast<int>(param.param.width)) + "x" +
                                    std::to_string(static_cast<int>(param.param.height));
                         });

// The baby served each dish code, and with none, for the contract.
void serveBaby(int32_t dish) {
    Food_Index = dish;
    SceneManager::OnEat_FoodScreenBaby();
}

}  // namespace

KITCHEN_PLAY_SCENE_CONTRACT(
    BabySoup, [] { serveBaby(codeOf(Baby::Dish::Soup)); }, 20);
KITCHEN_PLAY_SCENE_CONTRACT(
    BabyJuice, [] { serveBaby(codeOf(Baby::Dish::Juice)); }, 20);
KITCHEN_PLAY_SCENE_CONTRACT(
    BabyHotdogAndOmelette, [] { serveBaby(codeOf(Baby::Dish::HotdogAndOmelette)); }, 20);
KITCHEN_PLAY_SCENE_CONTRACT(
    BabyPizza, [] { serveBaby(codeOf(Baby::Dish::Pizza)); }, 20);
KITCHEN_PLAY_SCENE_CONTRACT(
    BabyToast, [] { serveBaby(codeOf(Baby::Dish::Toast)); }, 20);
KITCHEN_PLAY_SCENE_CONTRACT(
    BabyBurger, [] { serveBaby(codeOf(Baby::Dish::Burger)); }, 20);
KITCHEN_PLAY_SCENE_CONTRACT(
    BabyWithoutADish, [] { serveBaby(0); }, 0);
