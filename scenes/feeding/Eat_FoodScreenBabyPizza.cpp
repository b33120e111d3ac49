// The pizza: a tap on the stand picks the slice up, the finger carries it to
// the mouth, and the baby eats it in three bites; then the food maker makes
// the toast.
#include "engine/actions/Intervals.h"
#include "scenes/common/KitActions.h"
#include "scenes/feeding/Eat_FoodScreenBaby.h"

using eng::Vec2;

namespace {
// The carried slice meets the mouth a little above the finger.
constexpr float kPizzaTipRise = 35;
}  // namespace

void Eat_FoodScreenBaby::Call_Pizza() {
    mouthZone->setPosition(chairPoint(0, 0));
    step = Step::PizzaWaiting;
    pizzaStand = addSprite(this, "PizzaMakerScreen_Pizza_stand.png", stretched({320, 220}),
                           factorMin * 0.5f);
    pizzaShadow = addSprite(pizzaStand, "PizzaMakerScreen_Pizza_parts_3.png", {330, 260}, 1.5f);
    pizzaShadow->setColor(eng::Color3B::black());
    pizzaShadow->setOpacity(100);
    pizza = addSprite(this, "PizzaMakerScreen_Pizza_parts_3.png", stretched({310, 235}),
                      factorMin * 0.8f, 6);
    HandMoveCall();
}

void Eat_FoodScreenBaby::tapPizzaStand() {
    if (step != Step::PizzaWaiting || !pizzaStand->getBoundingBox().containsPoint(touchPoint))
        return;
    playSound("MenuOpen.mp3");
    step = Step::PizzaCarried;
}

void Eat_FoodScreenBaby::movePizza(Vec2 finger) {
    pizzaShadow->setVisible(false);
    if (carryFood(pizza, finger, kPizzaTipRise)) eatPizza();
}

// Three bites, each a little higher at the mouth, each with its own picture.
void Eat_FoodScreenBaby::eatPizza() {
    chew(0.75);
    playSound("eat 2.mp3");
    step = Step::Finished;
    hideHand(hand);
    awaitGesture(kit::Gesture::none());
    setTouchEnabled(false);
    const Vec2 mouthLevel = chairPoint(20, -60);
    auto bite = [this](Vec2 to, const char* picture) {
        return kit::sequence({kit::moveTo(0.5, to), eng::Animate::create({picture}, 0.01),
                              kit::call([this] { playSound("eat 2.mp3"); }), kit::wait(0.35)});
    };
    pizza->setPosition(mouthLevel - Vec2{0, 75});
    pizza->runAction(kit::sequence(
        {bite(chairPoint(30, -60) - Vec2{0, 45}, "PizzaMakerScreen_Pizza_parts_3_1.png"),
         bite(mouthLevel, "PizzaMakerScreen_Pizza_parts_3_2.png"),
         bite(mouthLevel + Vec2{0, 50}, "PizzaMakerScreen_Pizza_parts_3_3.png"),
         kit::call([this] { setTouchEnabled(true); }), kit::hide(), kit::call([this] {
             playSound("done.mp3");
             celebrateAroundTheTable();
         }),
         kit::wait(kCelebrationSeconds), kit::call(this, &Eat_FoodScreenBaby::CallNext_Task)}));
}
