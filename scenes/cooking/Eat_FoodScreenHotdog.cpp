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
// In the plate's own pixels, as the sausage is the plate's child; it also moves and scales with
// the plate.
constexpr Vec2 kSausageSpot{278, 195};
constexpr Vec2 kToolWaits{855, 655};
constexpr Vec2 kToolAt{465, 655};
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

// Sets up the stove, the small plate and the chopper off to the sides, then slides the first two
// in. From there each step is opened by the end of an animation and closed by a tap, through
// touchHotDog, until Call_HotDogCompleted brings the bun.
void Eat_FoodScreen::Call_HotDog() {
    step = Step::HotdogComing;
    hotDog.plate =
        addSprite(this, "HotdogScreen_plate_1.png", centred(kPlateWaits), factorMin * kPlateScale);
    hotDog.plate->setVisible(false);
    hotDog.sausage = addSprite(hotDog.plate, kSausage, kSausageSpot, 0.95f);
    hotDog.chopper = addSprite(this, kChopper, centred(kToolWaits), factorMin * kToolScale);
    hotDog.chopper->setVisible(false);
    addStove(kSausage, kPanSpot, kSausageInPanScale);
    // The sausage is done: the chopper comes for it.
    stove.whenCooked = [this] {
        // The tap on the chopper is opened only at the end of its slide, so it cannot be picked up
        // on the way in.
        hotDog.chopper->runAction(
            kit::sequence({kit::show(), kit::moveTo(0.65, centred(kToolAt)),
                           kit::call([this] { waitFor(Step::HotdogChopper); })}));
    };

    hotDog.plate->runAction(
        kit::sequence({kit::wait(0.2), kit::show(), kit::moveTo(0.65, centred(kPlateAt))}));
    // The stove and the plate share the same wait and slide, so both are in place at 0.2 + 0.65 =
    // 0.85 s, when the first tap is allowed.
    stove.body->runAction(kit::sequence({kit::wait(0.2), kit::moveTo(0.65, centred(kStoveAt)),
                                         kit::call([this] { waitFor(Step::HotdogSausage); })}));
}

void Eat_FoodScreen::touchHotDog() {
    const bool onPlate = hotDog.plate->getBoundingBox().containsPoint(touchPoint);
    if (step == Step::HotdogSausage && onPlate) {
        // Into the pan; the display starts counting.
        step = Step::HotdogCooking;
        Call_TempChaneg();
        hideTheHand();
        awaitGesture(kit::Gesture::none());
        playSound(kPickSound);
        // The jump is in plate pixels, from (278, 195) to (556, 330). Once hidden, the sausage
        // goes back to its spot, so that it only needs showing when the chopper returns it.
        hotDog.sausage->runAction(
            kit::sequence({eng::JumpBy::create(0.35, {278, 135}, 100, 1), kit::hide(),
                           kit::moveTo(0.01, kSausageSpot),
                           kit::call([this] { playSound("button_click.mp3"); })}));
        // The pan's own sausage appears at 0.35 s, just as the jumping one lands and hides, so the
        // two look like one.
        stove.food->runAction(kit::sequence({kit::wait(0.35), kit::show()}));
        return;
    }
    if (step == Step::HotdogChopper && hotDog.chopper->getBoundingBox().containsPoint(touchPoint)) {
        step = Step::HotdogLifting;
        // Raised so that the chopper passes over its siblings of lower order on the trip.
        hotDog.chopper->setLocalZOrder(5);
        hideTheHand();
        awaitGesture(kit::Gesture::none());
        playSound(kPickSound);
        hotDog.chopper->runAction(kit::sequence(
            {kit::moveTo(0.5, centred(kOverPan)), toolTipDown(),
             kit::showPicture(kChopperWithSausage, 0.01), toolTipUp(),
             kit::moveTo(0.5, centred(kOverPlate)), toolTipDown(), kit::showPicture(kChopper, 0.01),
             toolTipUp(), kit::moveTo(0.5, centred(kToolGoneTo)), kit::hide(),
             kit::call(this, &Eat_FoodScreen::Call_HotDogCompleted)}));
        // The two waits below run beside the chopper's sequence and are not tied to it. The pan's
        // sausage hides at 0.66 s, shortly after the 0.5 s move to the pan, and the plate's shows
        // at 1.62 s. A change to the chopper's moves or tips needs new waits here.
        stove.food->runAction(kit::sequence({kit::wait(0.66), kit::hide()}));
        hotDog.sausage->runAction(kit::sequence({kit::wait(1.62), kit::show()}));
        return;
    }
    if (step == Step::HotdogToBun && onPlate) {
        // Into the bun, and on to the omelette.
        step = Step::HotdogInBun;
        // The sausage is drawn with its plate, so the plate is raised to carry the jump over the
        // bun plate, which was added later.
        hotDog.plate->setLocalZOrder(5);
        hideTheHand();
        awaitGesture(kit::Gesture::none());
        // Growing from 0.95 to 1.4 on a plate drawn at 0.5 takes the sausage from 0.475 to 0.7 of
        // factorMin, closer to the size of things on the bun plate, drawn at 0.9.
        hotDog.sausage->runAction(
            kit::sequence({kit::together({eng::JumpBy::create(0.35, {275, -200}, 100, 1),
                                          kit::scaleTo(0.35, 1.4f)}),
                           kit::hide(), kit::call([this] { playSound("button_click.mp3"); })}));
        hotDog.bunSausage->runAction(kit::sequence({kit::wait(0.35), kit::show()}));
        // The plate sets off 0.025 s before the sausage lands and is gone at 0.325 + 0.4 = 0.725
        // s, which leaves the filled bun in view for about 0.8 s before the hand-off.
        hotDog.plate->runAction(kit::sequence(
            {kit::wait(0.325), kit::moveTo(0.4, centred(kPlateLeavesTo)), kit::hide()}));
        runAction(kit::after(kBunToOmelette, [this] { Call_FirstTime(); }));
    }
}

void Eat_FoodScreen::Call_HotDogCompleted() {
    // The tap opens at 0.65 + 0.15 = 0.8 s, after the bun plate, which starts now too, has arrived
    // at 0.65 s.
    stove.body->runAction(
        kit::sequence({kit::moveTo(0.65, centred(kStoveGoneTo)), kit::hide(), kit::wait(0.15),
                       kit::call([this] { waitFor(Step::HotdogToBun); })}));
    hotDog.bunPlate = addSprite(this, "HotdogScreen_plate.png", centred(kBunPlateWaits),
                                factorMin * kBunPlateScale);
    hotDog.bunPlate->setVisible(false);
    hotDog.bunBottom = addSprite(hotDog.bunPlate, "HotdogScreen_Hotdog_pav_1.png", kBunBottom);
    // Added between the two bun halves so that it stacks between them; it stays hidden until the
    // jumping sausage lands.
    hotDog.bunSausage = addSprite(hotDog.bunPlate, kSausage, kSausageInBun);
    hotDog.bunSausage->setVisible(false);
    hotDog.bunTop = addSprite(hotDog.bunPlate, "HotdogScreen_Hotdog_pav_2.png", kBunTop);
    hotDog.bunPlate->runAction(
        kit::sequence({kit::show(), kit::moveTo(0.65, centred(kBunPlateAt))}));
}
