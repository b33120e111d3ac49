// The juice: ten taps on the glass, one sip each, the juice sinking and
// narrowing towards the bottom; then the food maker makes the hot dog.
#include <array>

#include "scenes/common/KitActions.h"
#include "scenes/feeding/Eat_FoodScreenBaby.h"

namespace {
// The juice's width and height after sip t (index t - 1).
constexpr std::array<eng::Vec2, 10> kJuiceAfterSip{{{1, 0.9f},
                                                    {1, 0.8f},
                                                    {1, 0.7f},
                                                    {0.9f, 0.6f},
                                                    {0.85f, 0.5f},
                                                    {0.8f, 0.4f},
                                                    {0.725f, 0.3f},
                                                    {0.65f, 0.2f},
                                                    {0.55f, 0.1f},
                                                    {0.45f, 0}}};
}  // namespace

void Eat_FoodScreenBaby::layOutJuice() {
    saucer = addSprite(this, "HotdogScreen_plate_1.png", stretched({320, 200}), factorMin * 0.55f);
    bowl = addSprite(this, "Juice_back_glass.png", stretched({320, 290}), factorMin * 0.55f);
    bowl->setTag(kFirstSip);
    bowlLiquid = addSprite(bowl, "Juice_inside.png", {188, 0});
    bowlLiquid->setAnchorPoint({0.5f, 0});
    bowlLiquid->setScale(1, 0.95f);
    bowlFront = addSprite(bowl, "Juice_Top_glass_part.png", {188, 203});
    step = Step::Sipping;
    // The juice has no pointing hand; the glass itself is the hint.
    awaitGesture(kit::Gesture::tap(bowl));
}

void Eat_FoodScreenBaby::tapJuice() {
    if (step != Step::Sipping || !bowl->getBoundingBox().containsPoint(touchPoint)) return;
    const int sip = bowl->getTag();
    chew(0.25);
    playSound("drinkGlass.mp3");
    bowl->setTag(sip + 1);
    const eng::Vec2 juice = kJuiceAfterSip[static_cast<std::size_t>(sip - 1)];
    bowlLiquid->setScale(juice.x, juice.y);
    if (sip < kLastSip) {
        awaitGesture(kit::Gesture::tap(bowl));
        return;
    }
    step = Step::Finished;
    bowlLiquid->setVisible(false);
    awaitGesture(kit::Gesture::none());
    playSound("done.mp3");
    celebrateAroundTheTable();
    runAction(kit::after(kCelebrationSeconds, [this] { CallNext_Task(); }));
}
