// The toast: a tap on the plate picks it up, the finger carries it to the
// mouth; the baby is celebrated, and then the food maker makes the burger.
#include "scenes/common/KitActions.h"
#include "scenes/feeding/Eat_FoodScreenBaby.h"

using eng::Vec2;

namespace {
// The carried toast meets the mouth a little above the finger.
constexpr float kToastTipRise = 40;
}  // namespace

void Eat_FoodScreenBaby::Call_Toaster() {
    mouthZone->setPosition(chairPoint(0, 0));
    step = Step::ToastWaiting;
    toastPlate = addSprite(this, "TosterMakerScreen_plate.png", stretched({320, 220}), factorMin);
    toast =
        addSprite(this, "TosterMakerScreen_Bread1.png", stretched({320, 220}), factorMin * 0.85f);
    HandMoveCall();
}

void Eat_FoodScreenBaby::tapToastPlate() {
    if (step != Step::ToastWaiting || !toastPlate->getBoundingBox().containsPoint(touchPoint))
        return;
    playSound("MenuOpen.mp3");
    step = Step::ToastCarried;
}

void Eat_FoodScreenBaby::moveToast(Vec2 finger) {
    if (carryFood(toast, finger, kToastTipRise)) eatToast();
}

void Eat_FoodScreenBaby::eatToast() {
    swallow(toast, chairPoint(10, -15), true);
}
