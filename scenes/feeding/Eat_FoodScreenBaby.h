#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/nodes/Sprite.h"
#include "scenes/common/SceneKit.h"
#include "scenes/feeding/Leftovers.h"

namespace eng {
class RenderTexture;
class Scene;
class Touch;
}  // namespace eng

// The baby on its high chair behind the table, fed the dish the last scene
// made (`Food_Index`): spoonfuls of soup, sips of juice, a hot dog and an
// omelette, a pizza slice or a toast carried to the mouth, or a burger eaten
// bite by bite out of a still picture of the table. Each dish ends with a
// burst and hands the story on. The baby and the frame live in
// Eat_FoodScreenBaby.cpp, each dish in a source of its own.
class Eat_FoodScreenBaby : public kit::SceneKit {
public:
    static Eat_FoodScreenBaby* create();
    static eng::Scene* createScene();

    bool build() override;
    void onTouchesBegan(const std::vector<eng::Touch*>& touches) override;
    void onTouchesMoved(const std::vector<eng::Touch*>& touches) override;
    void onTouchesEnded(const std::vector<eng::Touch*>& touches) override;

    // The dishes `Food_Index` names; any other value lays out none.
    enum class Dish : int32_t {
        Soup = 1,
        Juice = 2,
        HotdogAndOmelette = 3,
        Pizza = 4,
        Toast = 5,
        Burger = 100,
    };
    // Where the story is, over all dishes. The food that follows the finger
    // stays carried until it meets the mouth.
    enum class Step {
        NoDish,         // only going back does anything
        SoupStart,      // the spoon rests beside the bowl
        SpoonMoving,    // one of the first three trips is on its way; taps wait
        SpoonWaiting,   // the spoon is back and waits for its next tap
        SoupLastSpoon,  // the fourth trip is on its way: the soup ends when it is back
        Sipping,        // the glass waits for its taps
        PairWaiting,    // a plate of the hot dog and the omelette waits for its tap
        HotdogCarried,
        OmeletteCarried,
        PizzaWaiting,
        PizzaCarried,
        ToastWaiting,
        ToastCarried,
        Biting,    // the burger waits for bites
        Eating,    // a food is in the mouth; touch is off
        Finished,  // the dish is eaten: its celebration and hand-off are left
    };
    // The spoon's stage in its four trips, kept in its tag.
    enum class SpoonStage : int {
        Resting = 1,
        Filled,
        Emptied,
        FilledAgain,
        EmptiedAgain,
    };
    // A plate's stage in its tag: its food can be picked up, or is eaten.
    enum class PlateStage : int { Ready = 1, Empty };
    // A bite point's stage in its tag.
    enum class DotStage : int { Whole = 1, Bitten };
    // The glass's tag is the sips taken plus one: kFirstSip before the first,
    // kLastSip + 1 once it is empty.
    static constexpr int kFirstSip = 1;
    static constexpr int kLastSip = 10;
    // Dots 0 to 13 lie on the burger; the others stay out of reach.
    static constexpr std::size_t kBiteDotCount = 20;
    static constexpr std::size_t kBitePoints = 14;
    // A dish's celebration lasts this long before the story goes on.
    static constexpr double kCelebrationSeconds = 2;
    // What the bite points left of the burger goes in quick bites, this far
    // apart, before the plate leaves.
    static constexpr double kLastBitesSeconds = 0.12;

    template <class Stage>
    static Stage stageOf(const eng::Node* node) {
        return static_cast<Stage>(node->getTag());
    }
    template <class Stage>
    static void setStage(eng::Node* node, Stage stage) {
        node->setTag(static_cast<int>(stage));
    }

    // The step driver: turns touch on and shows the next hint, or ends the soup.
    void HandMoveCall();
    // Celebrations and the hand-off to the next scene of the story.
    void CallNext_Task();
    // The burger's still picture, which the bites are cut from.
    void CaptureState_Eat();
    void Call_HotDogCompleted();
    void Call_Pizza();
    void Call_Toaster();

    // `chair`'s position plus (a, b) times factorMin.
    eng::Vec2 chairPoint(float a, float b) const;
    // The baby opens its mouth and chews, `frameTime` a frame, after `delay`.
    void chew(double frameTime, double delay = 0);
    // Four bursts in the corners of the table and the baby.
    void celebrateAroundTheTable();

    // The dish this visit was made with: Food_Index as it was then.
    Dish dish{};
    Step step = Step::NoDish;
    eng::Vec2 touchPoint;

    eng::Sprite* background = nullptr;
    eng::Sprite* hand = nullptr;
    // Invisible boxes: the baby's mouth, and the tip of the food the finger carries.
    eng::Sprite* mouthZone = nullptr;
    eng::Sprite* dragTip = nullptr;
    eng::Sprite* chair = nullptr;
    // An invisible copy of the background that the baby's parts are placed in.
    eng::Sprite* babyRoot = nullptr;
    eng::Sprite* table = nullptr;

    // The baby: a body with two arms of three joints each, a face whose eyes
    // show through holes in its cover, hair, a mouth and a dress.
    eng::Sprite* body = nullptr;
    eng::Sprite* armLeftUpper = nullptr;
    eng::Sprite* armLeftLower = nullptr;
    eng::Sprite* babyHandLeft = nullptr;
    eng::Sprite* armRightUpper = nullptr;
    eng::Sprite* armRightLower = nullptr;
    eng::Sprite* babyHandRight = nullptr;
    eng::Sprite* bodyCover = nullptr;
    eng::Sprite* face = nullptr;
    eng::Sprite* hairBack = nullptr;
    eng::Sprite* eyeWhite = nullptr;
    eng::Sprite* eyePupil = nullptr;
    eng::Sprite* faceCover = nullptr;
    eng::Sprite* eyeLash = nullptr;
    eng::Sprite* eyeBrow = nullptr;
    eng::Sprite* hairFront = nullptr;
    eng::Sprite* mouth = nullptr;
    eng::Sprite* dress = nullptr;

    // Soup: the bowl and its spoon. Juice: the same three members hold the glass.
    eng::Sprite* bowl = nullptr;
    eng::Sprite* bowlLiquid = nullptr;
    eng::Sprite* bowlFront = nullptr;
    eng::Sprite* spoon = nullptr;
    eng::Sprite* saucer = nullptr;
    // Hot dog and omelette.
    eng::Sprite* hotdogPlate = nullptr;
    eng::Sprite* hotdog = nullptr;
    eng::Sprite* sausage = nullptr;
    eng::Sprite* bunTop = nullptr;
    eng::Sprite* omelettePlate = nullptr;
    eng::Sprite* omelette = nullptr;
    // Pizza.
    eng::Sprite* pizzaStand = nullptr;
    eng::Sprite* pizzaShadow = nullptr;
    eng::Sprite* pizza = nullptr;
    // Toast.
    eng::Sprite* toastPlate = nullptr;
    eng::Sprite* toast = nullptr;
    // Burger: the plate with its layers, the bite dots, the bite brush and
    // the still picture the bites are cut from.
    eng::Sprite* burgerPlate = nullptr;
    eng::Sprite* burgerStack = nullptr;
    eng::Sprite* burgerPart2 = nullptr;
    eng::Sprite* burgerPart3 = nullptr;
    eng::Sprite* burgerPart5 = nullptr;
    eng::Sprite* burgerPart7 = nullptr;
    eng::Sprite* burgerPart8 = nullptr;
    std::array<eng::Sprite*, kBiteDotCount> biteDots{};
    eng::Sprite* eraser = nullptr;
    eng::RenderTexture* biteCanvas = nullptr;
    // What the still picture shows of the burger, bite by bite.
    feeding::Leftovers leftovers;
    bool capturePending = false;   // the still picture is still to be taken
    bool snapshotUnsaved = false;  // it is taken but not yet written
    void onEnter() override;
    void onExit() override;

private:
    // --- the baby and the frame ------------------------------------------------
    void addFrame();
    void addBaby();
    void layOutDish();
    // Puts the carried food at the finger and its tip above it; true when
    // the tip meets the mouth.
    bool carryFood(eng::Sprite* food, eng::Vec2 finger, float tipRise);
    // Puts the food in the mouth and lets it shrink away while the baby
    // chews; with `crunchOnTheWay` the munch sounds once more.
    void swallow(eng::Sprite* food, eng::Vec2 endPoint, bool crunchOnTheWay);

    // --- soup ------------------------------------------------------------------
    void layOutSoup();
    void tapSoup();
    // Hides the hand, sounds the spoon and moves it and the story on.
    void startSpoonTrip(SpoonStage stage, Step next);
    void fillSpoon(bool firstTime);
    void feedSpoon();
    void pointAtSpoon();
    void finishSoup();

    // --- juice -----------------------------------------------------------------
    void layOutJuice();
    void tapJuice();

    // --- hot dog and omelette ----------------------------------------------------
    void tapHotdogPlates();
    bool isReadyAndTapped(const eng::Sprite* plate) const;
    void moveHotdogOrOmelette(eng::Vec2 finger);
    void eatHotdogOrOmelette(eng::Sprite* food, eng::Sprite* plate, eng::Vec2 endPoint);
    void awaitOtherFood();
    void celebrateThePair();

    // --- pizza -------------------------------------------------------------------
    void tapPizzaStand();
    void movePizza(eng::Vec2 finger);
    void eatPizza();

    // --- toast -------------------------------------------------------------------
    void tapToastPlate();
    void moveToast(eng::Vec2 finger);
    void eatToast();

    // --- burger ------------------------------------------------------------------
    void layOutBurger();
    void placeBiteDots();
    bool tapHitsBurger(eng::Vec2 layerPoint) const;
    void biteBurger();
    // Cuts `eraser` as it lies into the still picture.
    void cutBite();
    // Writes the still picture once, before anything bites into it.
    void saveSnapshot();
    void awaitNextBite();
    void finishBurger();
    void eatLeftover(const feeding::Leftovers::Piece& piece);
    void clearTheTable();
    // The burger's pictures: its stack and every layer on it.
    std::vector<const eng::Sprite*> burgerLayers() const;

    // The gesture of a drag from where the food lies (its plate or itself)
    // to the mouth, with the hand showing it from there.
    void pointFromFoodToMouth(eng::Sprite* from);
    // The same gesture; the hand follows it only where it already shows.
    void awaitDragToMouth(eng::Sprite* from);
};
