// The soup: four taps on the spoon, which dips into the bowl, goes to the
// baby's mouth, dips again and goes to the mouth again; then bowl and spoon
// slide away and the story goes on to the fruit tapping.
#include "app/Story.h"
#include "engine/actions/Intervals.h"
#include "scenes/common/KitActions.h"
#include "scenes/feeding/Eat_FoodScreenBaby.h"

using eng::Vec2;

namespace {
constexpr const char* kSpoonEmpty = "Soup_spoon2.png";
constexpr const char* kSpoonFull = "Soup_spoon1.png";
}  // namespace

void Eat_FoodScreenBaby::layOutSoup() {
    step = Step::SoupStart;
    bowl = addSprite(this, "Soup_bowl_back.png", stretched({320, 300}), factorMin * 0.55f);
    bowlLiquid = addSprite(bowl, "Soup_Liquide.png", {212, 0});
    bowlLiquid->setAnchorPoint({0.5f, 0});
    bowlLiquid->runAction(kit::forever({eng::ScaleTo::create(1, 1, 0.95f),
                                        eng::ScaleTo::create(1, 0.95f, 1), kit::scaleTo(1, 1)}));
    bowlFront = addSprite(bowl, "Soup_bowl_top_part.png", {212, 160});
    spoon = addSprite(this, kSpoonEmpty, stretched({480, 200}), factorMin * 0.65f);
    setStage(spoon, SpoonStage::Resting);
    spoon->runAction(kit::call(this, &Eat_FoodScreenBaby::HandMoveCall));
    story::arrive(SceneId::Baby);
}

void Eat_FoodScreenBaby::pointAtSpoon() {
    const Vec2 at = spoon->getPosition() + Vec2{60 * factorMin, -30 * factorMin};
    awaitGesture(kit::Gesture::tap(spoon), hand, {at, at + Vec2{35, 0}, 0.25});
}

// The spoon takes a tap when it rests: one on its way finishes its trip
// first, so two trips never pull it at once.
void Eat_FoodScreenBaby::tapSoup() {
    if (step != Step::SoupStart && step != Step::SpoonWaiting) return;
    if (!spoon->getBoundingBox().containsPoint(touchPoint)) return;
    switch (stageOf<SpoonStage>(spoon)) {
        case SpoonStage::Resting:
            startSpoonTrip(SpoonStage::Filled, Step::SpoonMoving);
            fillSpoon(true);
            return;
        case SpoonStage::Filled:
            startSpoonTrip(SpoonStage::Emptied, Step::SpoonMoving);
            feedSpoon();
            return;
        case SpoonStage::Emptied:
            startSpoonTrip(SpoonStage::FilledAgain, Step::SpoonMoving);
            fillSpoon(false);
            return;
        case SpoonStage::FilledAgain:
            startSpoonTrip(SpoonStage::EmptiedAgain, Step::SoupLastSpoon);
            feedSpoon();
            return;
        case SpoonStage::EmptiedAgain:  // the soup is eaten
            return;
    }
}

void Eat_FoodScreenBaby::startSpoonTrip(SpoonStage stage, Step next) {
    hideHand(hand);
    awaitGesture(kit::Gesture::none());
    playSound("10 - tools selcet.mp3");
    step = next;
    setStage(spoon, stage);
}

void Eat_FoodScreenBaby::fillSpoon(bool firstTime) {
    spoon->runAction(kit::sequence(
        {eng::JumpTo::create(0.35, chairPoint(100, -180), 100, 1), eng::RotateBy::create(0.2, -15),
         kit::showPicture(kSpoonFull, 0.01), eng::RotateBy::create(0.2, 15),
         kit::call(this, &Eat_FoodScreenBaby::HandMoveCall)}));
    // The soup sinks a little with every spoonful.
    if (firstTime) {
        bowlLiquid->stopAllActions();
        bowlLiquid->setScale(1);
    }
    bowlLiquid->runAction(
        kit::sequence({kit::wait(0.3), kit::scaleTo(0.3, firstTime ? 0.9f : 0.8f)}));
}

void Eat_FoodScreenBaby::feedSpoon() {
    chew(0.25, 1.1);
    spoon->runAction(kit::sequence(
        {kit::moveTo(0.5, chairPoint(80, -10)), kit::wait(0.6), kit::showPicture(kSpoonEmpty, 0.01),
         kit::call([this] { playSound("drinkGlass.mp3"); }), kit::moveTo(0.5, chairPoint(80, -160)),
         kit::call(this, &Eat_FoodScreenBaby::HandMoveCall)}));
}

void Eat_FoodScreenBaby::finishSoup() {
    step = Step::Finished;
    playSound("done.mp3");
    celebrateAroundTheTable();
    spoon->stopAllActions();
    bowl->runAction(kit::sequence({kit::moveTo(0.65, centred({850, 300})), kit::hide()}));
    spoon->runAction(kit::sequence({kit::moveTo(0.65, centred({850, 200})), kit::hide(),
                                    kit::call(this, &Eat_FoodScreenBaby::CallNext_Task)}));
}
