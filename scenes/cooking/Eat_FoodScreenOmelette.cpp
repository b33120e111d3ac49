// The omelette: the egg jumps over the pan and cracks, the omelette grows and
// wobbles in the pan while the display counts; the spatula lifts it onto the
// small plate; the stove goes, the plate comes to the middle and the
// omelette goes to the baby with the hot dog.
#include "app/Story.h"
#include "engine/actions/Intervals.h"
#include "scenes/common/KitActions.h"
#include "scenes/cooking/Eat_FoodScreen.h"

using eng::Vec2;

namespace {
// One picture serves the egg on the plate, its shadow and the separate egg that flies to the pan.
constexpr const char* kEgg = "SoupScreen_Full_egg.png";
constexpr const char* kOmelette = "MainScreen_Omlette.png";
// Drawn for the small plate at its size there, lying flat on it.
constexpr const char* kOmeletteOnPlate = "FoodMaker_Omelette_On_Plate.png";
constexpr const char* kPickSound = "10 - tools selcet.mp3";

// Same height as kPlateAt, so the plate slides in level from the left.
constexpr Vec2 kPlateWaits{-405, 620};
constexpr Vec2 kPlateAt{145, 620};
constexpr float kPlateScale = 0.5f;
// In plate pixels, like the shadow and kOmeletteServed: these sprites are children of the plate
// and move and scale with it.
constexpr Vec2 kEggSpot{278, 247};
constexpr Vec2 kEggShadowOnPlate{281, 230};
constexpr float kEggTilt = 30;
constexpr Vec2 kToolWaits{855, 655};
constexpr Vec2 kToolAt{465, 655};
constexpr float kToolScale = 0.7f;
constexpr float kToolTilt = -75;
constexpr Vec2 kOmeletteOnSpatula{70, 325};
constexpr Vec2 kStoveAt{320, 320};
// The same point as kStoveWaits in the stove's code, so the stove leaves the way it came.
constexpr Vec2 kStoveGoneTo{950, 320};
// In pan pixels, as is kOmeletteSpreadTo, since the food is a child of the pan.
constexpr Vec2 kOmeletteInPan{185, 230};
constexpr float kOmeletteInPanScale = 0.3f;

// The egg's flight over the pan and the two shell halves of its crack.
constexpr Vec2 kEggFlightFrom{145, 650};
constexpr Vec2 kEggOverPan{355, 630};
constexpr float kEggHop = 150;
struct Shell {
    const char* picture;
    Vec2 at;
    float rotation;
};
constexpr std::array<Shell, 2> kShells{{
    {"SoupScreen_Egg_Peach_2.png", {420, 642}, 10},
    {"SoupScreen_Egg_Peach_1.png", {280, 642}, 30},
}};
constexpr float kShellScale = 1.125f;

// The omelette spreads in the pan, then wobbles wide and tall by turns.
constexpr Vec2 kOmeletteSpreadTo{165, 110};
constexpr float kSpread = 1.65f;
// 85 percent of kSpread (1.65 * 0.85 = 1.4025); one axis gets this while the other keeps the full
// spread.
constexpr float kSquashed = 1.4025f;
constexpr int kWobbles = 6;
constexpr double kWobble = 0.65;

// The spatula's trip and the omelette's place on the small plate.
constexpr Vec2 kOverPan{400, 500};
constexpr Vec2 kOverPlate{250, 605};
constexpr Vec2 kToolGoneTo{850, 605};
constexpr Vec2 kOmeletteServed{278, 142};
// The plate's last move, to the middle of the screen.
constexpr Vec2 kPlateServedAt{320, 400};
constexpr float kPlateServedScale = 0.7f;
}  // namespace

// Builds the plate, spatula and stove hidden, then slides plate and stove in. The step stays
// OmeletteComing, which touchOmelette does not answer, until the stove has arrived.
void Eat_FoodScreen::Call_Omlate() {
    step = Step::OmeletteComing;
    omelette.plate =
        addSprite(this, "HotdogScreen_plate_1.png", centred(kPlateWaits), factorMin * kPlateScale);
    omelette.plate->setVisible(false);
    // Added before the egg so that it is drawn beneath it; slightly larger (1.3 against 1.25) and
    // offset, it shows around the egg's edge.
    omelette.eggShadow = addSprite(omelette.plate, kEgg, kEggShadowOnPlate, 1.3f);
    omelette.eggShadow->setRotation(kEggTilt);
    omelette.eggShadow->setColor(eng::Color3B::black());
    omelette.eggShadow->setOpacity(100);
    omelette.egg = addSprite(omelette.plate, kEgg, kEggSpot, 1.25f);
    omelette.egg->setRotation(kEggTilt);
    omelette.onPlate = addSprite(omelette.plate, kOmeletteOnPlate, kOmeletteServed);
    omelette.onPlate->setVisible(false);
    omelette.spatula = addSprite(this, "MatchTheShadow_Object_10.png", centred(kToolWaits),
                                 factorMin * kToolScale);
    omelette.spatula->setRotation(kToolTilt);
    omelette.spatula->setVisible(false);
    omelette.onSpatula =
        addSprite(omelette.spatula, "VegitableCutting_omlatte.png", kOmeletteOnSpatula);
    // A child turns with its parent, so +75 here cancels the spatula's -75 and the omelette lies
    // level.
    omelette.onSpatula->setRotation(-kToolTilt);
    omelette.onSpatula->setVisible(false);
    addStove(kOmelette, kOmeletteInPan, kOmeletteInPanScale);
    stove.body->setVisible(false);

    omelette.plate->runAction(
        kit::sequence({kit::wait(0.1), kit::show(), kit::moveTo(0.65, centred(kPlateAt))}));
    // The plate arrives at 0.1 + 0.65 = 0.75 s and the stove at 0.85 s. The later of the two opens
    // the egg step; if the plate is made slower, the waitFor call has to move to its sequence.
    stove.body->runAction(
        kit::sequence({kit::wait(0.2), kit::show(), kit::moveTo(0.65, centred(kStoveAt)),
                       kit::call([this] { waitFor(Step::OmeletteEgg); })}));
}

// Answers a tap only in the two waiting steps. Each branch leaves its step at once, so a second
// tap cannot start the animation again, and each ends in Call_OmlateCompleted. Plate and spatula
// are children of the layer, so their boxes compare directly with touchPoint.
void Eat_FoodScreen::touchOmelette() {
    if (step == Step::OmeletteEgg && omelette.plate->getBoundingBox().containsPoint(touchPoint)) {
        // Touch stays off during the frying; the OmeletteFrying case of Call_OmlateCompleted turns
        // it on again.
        setTouchEnabled(false);
        step = Step::OmeletteFrying;
        omelette.eggShadow->setVisible(false);
        omelette.egg->setVisible(false);
        hideTheHand();
        awaitGesture(kit::Gesture::none());

        // A new sprite on the layer takes over from the plate's egg. Its 0.65 is close to the size
        // the egg had there, 1.25 * 0.5 = 0.625.
        eng::Sprite* egg = addSprite(this, kEgg, centred(kEggFlightFrom), factorMin * 0.65f);
        egg->setRotation(kEggTilt);
        egg->setVisible(false);
        for (const Shell& shell : kShells) {
            eng::Sprite* half =
                addSprite(this, shell.picture, centred(shell.at), factorMin * kShellScale);
            half->setRotation(shell.rotation);
            half->setVisible(false);
            // The halves appear at 0.75 s, when the egg's two hops (0.5 + 0.25) are over, and
            // vanish at 1.25 s.
            half->runAction(
                kit::sequence({kit::wait(0.75), kit::show(), kit::wait(0.5), kit::hide()}));
        }
        const Vec2 overPan = centred(kEggOverPan);
        // The first hop carries the egg to the pan; the second has the same target, so it bounces
        // on the spot. Then the display starts to count and the egg is hidden.
        egg->runAction(
            kit::sequence({kit::show(), eng::JumpTo::create(0.5, overPan, kEggHop, 1),
                           kit::call([this] { playSound("button_click.mp3"); }),
                           eng::JumpTo::create(0.25, overPan, kEggHop, 1),
                           kit::call(this, &Eat_FoodScreen::Call_TempChaneg), kit::hide()}));

        stove.food->runAction(kit::sequence(
            {kit::wait(0.75), kit::show(),
             kit::together({kit::moveTo(0.35, kOmeletteSpreadTo), kit::scaleTo(0.35, kSpread),
                            kit::call([this] { playSound("button_click.mp3"); })})}));
        std::vector<eng::Action*> wobble{kit::wait(1.05)};
        for (int i = 0; i < kWobbles; ++i)
            wobble.push_back(i % 2 == 0 ? eng::ScaleTo::create(kWobble, kSpread, kSquashed)
                                        : eng::ScaleTo::create(kWobble, kSquashed, kSpread));
        wobble.push_back(kit::call(this, &Eat_FoodScreen::Call_OmlateCompleted));
        // The wobble, not the display, ends the frying: 1.05 + 6 * 0.65 = 4.95 s. The display
        // needs twelve counts from 0.75 s on and reaches 60 at 0.75 + 11 * 0.6 = 7.35 s, so it
        // still counts while the spatula comes in.
        stove.food->runAction(kit::sequence(wobble));
        return;
    }
    if (step == Step::OmeletteSpatula &&
        omelette.spatula->getBoundingBox().containsPoint(touchPoint)) {
        step = Step::OmeletteLifting;
        // The stove was added after the spatula and would cover it at equal order.
        omelette.spatula->setLocalZOrder(5);
        hideTheHand();
        awaitGesture(kit::Gesture::none());
        playSound(kPickSound);
        // The spatula reaches the pan at 0.5 s, has tipped down at 0.65 s and is up again at 0.8
        // s; over the plate it tips from 1.3 to 1.6 s. The waits of the three omelette sprites
        // below are fitted to these times, so change them together.
        omelette.spatula->runAction(
            kit::sequence({kit::moveTo(0.5, centred(kOverPan)), toolTipDown(), toolTipUp(),
                           kit::moveTo(0.5, centred(kOverPlate)), toolTipDown(), toolTipUp(),
                           kit::moveTo(0.5, centred(kToolGoneTo)), kit::hide(),
                           kit::call(this, &Eat_FoodScreen::Call_OmlateCompleted)}));
        omelette.onSpatula->runAction(
            kit::sequence({kit::wait(0.66), kit::show(), kit::wait(0.75), kit::hide()}));
        // Hidden at the same 0.66 s at which the spatula's omelette is shown, so the two pictures
        // swap.
        stove.food->runAction(kit::sequence({kit::wait(0.66), kit::hide()}));
        omelette.onPlate->runAction(kit::sequence({kit::wait(1.62), kit::show()}));
    }
}

// Called at the end of each animation; the step tells which one has just finished and so what
// comes next. In other steps a call does nothing.
void Eat_FoodScreen::Call_OmlateCompleted() {
    switch (step) {
        case Step::OmeletteFrying:
            setTouchEnabled(true);
            // The step remains OmeletteFrying during the slide, so taps on the moving spatula are
            // ignored.
            omelette.spatula->runAction(
                kit::sequence({kit::show(), kit::moveTo(0.65, centred(kToolAt)),
                               kit::call([this] { waitFor(Step::OmeletteSpatula); })}));
            return;
        case Step::OmeletteLifting:
            hideTheHand();
            setTouchEnabled(true);
            step = Step::OmeletteLeaving;
            stove.body->runAction(kit::moveTo(0.65, centred(kStoveGoneTo)));
            // The plate carries the served omelette along as its child. The next call comes after
            // 0.4 + 0.65 + 0.5 = 1.55 s and finds OmeletteLeaving, which hands over to the story.
            omelette.plate->runAction(kit::sequence(
                {kit::wait(0.4),
                 kit::together({kit::scaleTo(0.65, factorMin * kPlateServedScale),
                                kit::moveTo(0.65, centred(kPlateServedAt))}),
                 kit::wait(0.5), kit::call(this, &Eat_FoodScreen::Call_OmlateCompleted)}));
            return;
        case Step::OmeletteLeaving:
            hideTheHand();
            handOff(story::next(StoryStep::AfterOmelette));
            return;
        default:
            return;
    }
}
