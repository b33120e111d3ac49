// The hot dog and the omelette, in either order: a tap on a plate picks its
// food up, the finger carries it to the baby's mouth, where it is eaten.
// Once both are gone the baby is celebrated and the food maker makes the pizza.
#include "scenes/common/KitActions.h"
#include "scenes/feeding/Eat_FoodScreenBaby.h"

using eng::Vec2;

void Eat_FoodScreenBaby::Call_HotDogCompleted() {
    mouthZone->setPosition(chairPoint(0, 0));
    step = Step::PairWaiting;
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
    setStage(hotdogPlate, PlateStage::Ready);
    setStage(omelettePlate, PlateStage::Ready);
    HandMoveCall();
}

// A plate whose food is eaten does nothing more.
void Eat_FoodScreenBaby::tapHotdogPlates() {
    if (step != Step::PairWaiting) return;
    if (isReadyAndTapped(hotdogPlate)) {
        playSound("MenuOpen.mp3");
        step = Step::HotdogCarried;
    } else if (isReadyAndTapped(omelettePlate)) {
        playSound("MenuOpen.mp3");
        step = Step::OmeletteCarried;
    }
}

bool Eat_FoodScreenBaby::isReadyAndTapped(const eng::Sprite* plate) const {
    return stageOf<PlateStage>(plate) == PlateStage::Ready &&
           plate->getBoundingBox().containsPoint(touchPoint);
}

void Eat_FoodScreenBaby::moveHotdogOrOmelette(Vec2 finger) {
    if (step == Step::HotdogCarried && carryFood(hotdog, finger, 0))
        eatHotdogOrOmelette(hotdog, hotdogPlate, chairPoint(10, -5));
    else if (step == Step::OmeletteCarried && carryFood(omelette, finger, 0))
        eatHotdogOrOmelette(omelette, omelettePlate, chairPoint(10, -15));
}

void Eat_FoodScreenBaby::eatHotdogOrOmelette(eng::Sprite* food, eng::Sprite* plate, Vec2 endPoint) {
    setStage(plate, PlateStage::Empty);
    swallow(food, endPoint, false);
}

// The second food has no pointing hand; its plate is the hint.
void Eat_FoodScreenBaby::awaitOtherFood() {
    for (eng::Sprite* plate : {hotdogPlate, omelettePlate}) {
        if (stageOf<PlateStage>(plate) != PlateStage::Ready) continue;
        step = Step::PairWaiting;
        awaitDragToMouth(plate);
        return;
    }
}

void Eat_FoodScreenBaby::celebrateThePair() {
    step = Step::Finished;
    celebrateAroundTheTable();
    runAction(kit::after(kCelebrationSeconds, [this] { CallNext_Task(); }));
}
