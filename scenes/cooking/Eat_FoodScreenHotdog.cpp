// The hot dog: the sausage jumps from the small plate into the pan and the
// display counts to 60; the chopper lifts it back onto the plate; the stove
// goes, a bun comes, and one more tap puts the sausage in the bun. Then the
// food maker opens again for the omelette.
#include "engine/actions/Intervals.h"
#include "scenes/common/KitActions.h"
#include "scenes/cooking/Eat_FoodScreen.h"

using eng::Vec2;

namespace {
constexpr const char* kSausage = "HotdogScreen_Sucase.png";
constexpr const char* kChopper = "SoupScreen_Chpper1.png";
constexpr const char* kChopperWithSausage = "SoupScreen_with_sauces.png";
constexpr const char* kPickSound = "10 - tools selcet.mp3";

constexpr Vec2 kPlateWaits{-400, 600};
constexpr Vec2 kPlateAt{145, 600};
constexpr Vec2 kPlateLeavesTo{-245, 600};
constexpr float kPlateScale = 0.5f;
constexpr Vec2 kSausageSpot{278, 195};
constexpr Vec2 kToolWaits{855, 655};
constexpr float kToolScale = 0.8f;
constexpr Vec2 kStoveAt{320, 320};
constexpr Vec2 kStoveGoneTo{950, 320};
constexpr Vec2 kPanSpot{165, 110};
constexpr float kSausageInPanScale = 0.55f;

// The chopper's trip: to the pan, grip, back over the plate, let go, away.
constexpr Vec2 kOverPan{400, 500};
constexpr Vec2 kOverPlate{250, 605};
constexpr Vec2 kToolGoneTo{850, 605};

constexpr Vec2 kBunPlateWaits{950, 300};
constexpr Vec2 kBunPlateAt{320, 300};
constexpr float kBunPlateScale = 0.9f;
constexpr Vec2 kBunBottom{277, 201};
constexpr Vec2 kSausageInBun{277, 215};
constexpr Vec2 kBunTop{277, 125};
constexpr double kBunToOmelette = 1.5;
}  // namespace

void Eat_FoodScreen::Call_HotDog() {
    step = kHotdogSausage;
    smallPlate =
        addSprite(this, "HotdogScreen_plate_1.png", centred(kPlateWaits), factorMin * kPlateScale);
    smallPlate->setTag(kSausageOnPlate);
    smallPlate->setVisible(false);
    plateFood = addSprite(smallPlate, kSausage, kSausageSpot, 0.95f);
    cookTool = addSprite(this, kChopper, centred(kToolWaits), factorMin * kToolScale);
    cookTool->setTag(kToolWaiting);
    cookTool->setVisible(false);
    addStove(kSausage, kPanSpot, kSausageInPanScale);

    smallPlate->runAction(
        kit::sequence({kit::wait(0.2), kit::show(), kit::moveTo(0.65, centred(kPlateAt))}));
    stove->runAction(kit::sequence({kit::wait(0.2), kit::moveTo(0.65, centred(kStoveAt)),
                                    kit::call(this, &Eat_FoodScreen::HandMoveCall)}));
}

void Eat_FoodScreen::touchHotDog() {
    const bool onPlate = smallPlate->getBoundingBox().containsPoint(touchPoint);
    if (step == kHotdogSausage && onPlate && smallPlate->getTag() == kSausageOnPlate) {
        // Into the pan; the display starts counting.
        Call_TempChaneg();
        hideTheHand();
        awaitGesture(kit::Gesture::none());
        smallPlate->setTag(kSausageInPan);
        playSound(kPickSound);
        plateFood->runAction(kit::sequence({eng::JumpBy::create(0.35, {278, 135}, 100, 1),
                                            kit::hide(), kit::moveTo(0.01, kSausageSpot),
                                            kit::call([this] { playSound("button_click.mp3"); })}));
        panFood->runAction(kit::sequence({kit::wait(0.35), kit::show()}));
        return;
    }
    if (step == kHotdogChopper && cookTool->getTag() == kToolWaiting &&
        cookTool->getBoundingBox().containsPoint(touchPoint)) {
        cookTool->setTag(kToolTapped);
        cookTool->setLocalZOrder(5);
        hideTheHand();
        awaitGesture(kit::Gesture::none());
        playSound(kPickSound);
        cookTool->runAction(kit::sequence(
            {kit::moveTo(0.5, centred(kOverPan)), toolTipDown(),
             kit::showPicture(kChopperWithSausage, 0.01), toolTipUp(),
             kit::moveTo(0.5, centred(kOverPlate)), toolTipDown(), kit::showPicture(kChopper, 0.01),
             toolTipUp(), kit::moveTo(0.5, centred(kToolGoneTo)), kit::hide(),
             kit::call(this, &Eat_FoodScreen::Call_HotDogCompleted)}));
        panFood->runAction(kit::sequence({kit::wait(0.66), kit::hide()}));
        plateFood->runAction(kit::sequence({kit::wait(1.62), kit::show()}));
        return;
    }
    if (step == kHotdogToBun && onPlate && smallPlate->getTag() == kSausageInPan) {
        // Into the bun, and on to the omelette.
        smallPlate->setLocalZOrder(5);
        hideTheHand();
        awaitGesture(kit::Gesture::none());
        smallPlate->setTag(kSausageToBun);
        plateFood->runAction(
            kit::sequence({kit::together({eng::JumpBy::create(0.35, {275, -200}, 100, 1),
                                          kit::scaleTo(0.35, 1.4f)}),
                           kit::hide(), kit::call([this] { playSound("button_click.mp3"); })}));
        bunSausage->runAction(kit::sequence({kit::wait(0.35), kit::show()}));
        smallPlate->runAction(kit::sequence(
            {kit::wait(0.325), kit::moveTo(0.4, centred(kPlateLeavesTo)), kit::hide()}));
        runAction(kit::after(kBunToOmelette, [this] { Call_FirstTime(); }));
    }
}

void Eat_FoodScreen::Call_HotDogCompleted() {
    step = kHotdogToBun;
    smallPlate->setTag(kSausageInPan);
    stove->runAction(
        kit::sequence({kit::moveTo(0.65, centred(kStoveGoneTo)), kit::hide(), kit::wait(0.15),
                       kit::call(this, &Eat_FoodScreen::HandMoveCall)}));
    bunPlate = addSprite(this, "HotdogScreen_plate.png", centred(kBunPlateWaits),
                         factorMin * kBunPlateScale);
    bunPlate->setVisible(false);
    bunBottom = addSprite(bunPlate, "HotdogScreen_Hotdog_pav_1.png", kBunBottom);
    bunSausage = addSprite(bunPlate, kSausage, kSausageInBun);
    bunSausage->setVisible(false);
    bunTop = addSprite(bunPlate, "HotdogScreen_Hotdog_pav_2.png", kBunTop);
    bunPlate->runAction(kit::sequence({kit::show(), kit::moveTo(0.65, centred(kBunPlateAt))}));
}
