#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/nodes/Sprite.h"
#include "scenes/common/SceneKit.h"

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
    enum Dish : int32_t {
        kSoup = 1,
        kJuice = 2,
        kHotdogAndOmelette = 3,
        kPizza = 4,
        kToast = 5,
        kBurger = 100,
    };
    // The story's steps; the juice, the burger, a plate waiting for its tap
    // and every food after it reached the mouth keep kIdle.
    enum Step : int32_t {
        kIdle = 0,
        kSoupStart = 1,
        kSoupSpooning = 2,
        kSoupLastSpoon = 3,
        kHotdogCarried = 1,
        kOmeletteCarried = 2,
        kToastWaiting = 10,
        kToastCarried = 11,
        kPizzaWaiting = 30,
        kPizzaCarried = 31,
    };
    // The spoon's tag: where it is in its four trips.
    enum SpoonTag : int {
        kSpoonResting = 1,
        kSpoonFilled = 2,
        kSpoonEmptied = 3,
        kSpoonFilledAgain = 4,
        kSpoonEmptiedAgain = 5,
    };
    // The glass's tag is the sips taken plus one, up to empty.
    static constexpr int kFirstSip = 1;
    static constexpr int kLastSip = 10;
    static constexpr int kGlassEmpty = 11;
    // A plate's tag: its food can be picked up, or its food is eaten.
    static constexpr int kPlateReady = 1;
    static constexpr int kPlateEmpty = 2;
    // Both foods of the pair carry this tag once the pair is celebrated.
    static constexpr int kPairFinished = 100;
    // The toast plate's tag: toast not yet celebrated, celebrated.
    static constexpr int kToastNotCelebrated = 1;
    static constexpr int kToastCelebrated = 2;
    // A bite dot's tag; dot 0 takes kBurgerFinished at the end.
    static constexpr int kDotWhole = 1;
    static constexpr int kDotBitten = 2;
    static constexpr int kBurgerFinished = 3;
    // Dots 0 to 13 lie on the burger; the others stay out of reach.
    static constexpr std::size_t kBiteDotCount = 20;
    static constexpr std::size_t kBitePoints = 14;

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

    int32_t step = kIdle;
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
    bool capturePending = false;   // the still picture is still to be taken
    bool snapshotUnsaved = false;  // it is taken but not yet written
    void onEnter() override;
    void onExit() override;

private:
    // --- the baby and the frame ------------------------------------------------
    void addFrame();
    void addBaby();
    void layOutDish();
    void pointFromFoodToMouth(eng::Sprite* item);
    // Puts the carried food at the finger and its tip above it; true when
    // the tip meets the mouth.
    bool carryFood(eng::Sprite* food, eng::Vec2 finger, float tipRise);
    // Puts the food in the mouth and lets it shrink away while the baby
    // chews; with `crunchOnTheWay` the munch sounds once more.
    void swallow(eng::Sprite* food, eng::Vec2 endPoint, bool crunchOnTheWay);

    // --- soup ------------------------------------------------------------------
    void layOutSoup();
    void tapSoup();
    void fillSpoon(bool firstTime);
    void feedSpoon();
    void pointAtSpoon();
    void finishSoup();

    // --- juice -----------------------------------------------------------------
    void layOutJuice();
    void tapJuice();

    // --- hot dog and omelette ----------------------------------------------------
    void tapHotdogPlates();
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
    // Writes the still picture once, before anything bites into it.
    void saveSnapshot();
    void awaitNextBite();
    void finishBurger();

    // The gesture of a drag from where the food lies (its plate or itself)
    // to the mouth.
    void awaitDragToMouth(eng::Node* from);
};
