// The hot dog and the omelette, in either order: a tap on a plate picks its
// food up, the finger carries it to the baby's mouth, where it is eaten.
// Once both are gone the baby is celebrated and the food maker makes the pizza.
#include "scenes/common/KitActions.h"
#include "scenes/feeding/Eat_FoodScreenBaby.h"

using eng::Vec2;

void Eat_FoodScreenBaby::Call_HotDogCompleted() {
    mouthZone->setPosition(chairPoint(0, 0));
    step = kIdle;
    hotdogPlate =
        addSprite(this, "HotdogScreen_plate.png", stretched({175, 240}), factorMin * 0.45f);
    hotdog =
        addSprite(this, "HotdogScreen_Hotdog_pav_1.png", stretched({175, 250}), factorMin * 0.4f);
    sausage = addSprite(hotdog, "HotdogScreen_Sucase.png", {271, 130});
    bunTop = addSprite(hotdog, "HotdogScreen_Hotdog_pav_2.png", {271, 50});
    omelettePlate =
        addSprite(this, "HotdogScreen_plate_1.png", stretched({465, 250}), factorMin * 0.45f);
    omelette =
        addSprite(this, "VegitableCutting_omlatte.png", stretched({465, 250}), factorMin * 0.8f);
    hotdogPlate->setTag(kPlateReady);
    omelettePlate->setTag(kPlateReady);
    HandMoveCall();
}

// A plate whose food is eaten does nothing more.
void Eat_FoodScreenBaby::tapHotdogPlates() {
    if (step != kIdle) return;
    if (hotdogPlate->getTag() == kPlateReady &&
        hotdogPlate->getBoundingBox().containsPoint(touchPoint)) {
        playSound("MenuOpen.mp3");
        step = kHotdogCarried;
    } else if (omelettePlate->getTag() == kPlateReady &&
               omelettePlate->getBoundingBox().containsPoint(touchPoint)) {
        playSound("MenuOpen.mp3");
        step = kOmeletteCarried;
    }
}

void Eat_FoodScreenBaby::moveHotdogOrOmelette(Vec2 finger) {
    if (step == kHotdogCarried && carryFood(hotdog, finger, 0))
        eatHotdogOrOmelette(hotdog, hotdogPlate, chairPoint(10, -5));
    else if (step == kOmeletteCarried && carryFood(omelette, finger, 0))
        eatHotdogOrOmelette(omelette, omelettePlate, chairPoint(10, -15));
}

void Eat_FoodScreenBaby::eatHotdogOrOmelette(eng::Sprite* food, eng::Sprite* plate, Vec2 endPoint) {
    plate->setTag(kPlateEmpty);
    swallow(food, endPoint, false);
}

// The second food has no pointing hand; its plate is the hint.
void Eat_FoodScreenBaby::awaitOtherFood() {
    if (hotdogPlate->getTag() == kPlateReady)
        awaitDragToMouth(hotdogPlate);
    else if (omelettePlate->getTag() == kPlateReady)
        awaitDragToMouth(omelettePlate);
}

void Eat_FoodScreenBaby::celebrateThePair() {
    hotdog->setTag(kPairFinished);
    omelette->setTag(kPairFinished);
    celebrateAroundTheTable();
    runAction(kit::after(2, [this] { CallNext_Task(); }));
}
