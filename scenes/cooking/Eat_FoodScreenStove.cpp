// The stove the hot dog and the omelette share: a pan on the hob and a
// digital display that counts up to 60 while the food cooks.
#include <string>

#include "engine/text/Label.h"
#include "scenes/common/KitActions.h"
#include "scenes/cooking/Eat_FoodScreen.h"

using eng::Vec2;

namespace {
constexpr Vec2 kStoveWaits{950, 320};
constexpr float kStoveScale = 0.9f;
constexpr Vec2 kDisplayOnStove{290, 130};
constexpr Vec2 kPanOnStove{375, 395};
constexpr Vec2 kPanFrontInPan{165, 73};
constexpr int kCountStep = 5;
constexpr int kCountEnd = 60;
constexpr double kCountEvery = 0.6;
// The chopper comes in when the sausage is done.
constexpr Vec2 kToolAt{465, 655};
constexpr double kToolTipSeconds = 0.15;
constexpr float kToolTipDegrees = -25;
}  // namespace

eng::Action* Eat_FoodScreen::toolTipDown() {
    return eng::RotateBy::create(kToolTipSeconds, kToolTipDegrees);
}

eng::Action* Eat_FoodScreen::toolTipUp() {
    return eng::RotateBy::create(kToolTipSeconds, -kToolTipDegrees);
}

void Eat_FoodScreen::addStove(const char* panFoodPicture, Vec2 panFoodAt, float panFoodScale) {
    stove = addSprite(this, "SoupScreen_stove.png", centred(kStoveWaits), factorMin * kStoveScale);
    tempLabel = eng::Label::create("00", "DS-DIGIB.TTF", 95);
    if (tempLabel) {
        tempLabel->setColor(eng::Color3B::white());
        tempLabel->setPosition(kDisplayOnStove);
        stove->addChild(tempLabel);
    }
    pan = addSprite(stove, "SoupScreen_pan_Back_part.png", kPanOnStove);
    panFood = addSprite(pan, panFoodPicture, panFoodAt, panFoodScale);
    panFood->setVisible(false);
    panFront = addSprite(pan, "SoupScreen_Pan_top_part.png", kPanFrontInPan);
}

void Eat_FoodScreen::Call_TempChaneg() {
    if (!tempLabel) return;
    const int shown = std::stoi(tempLabel->getString()) + kCountStep;
    tempLabel->setString(std::to_string(shown));
    if (shown < kCountEnd) {
        runAction(kit::after(kCountEvery, [this] { Call_TempChaneg(); }));
        return;
    }
    // Done: only the sausage waits for this. The omelette moves on by its own
    // wobble and may be further along by now.
    if (step != kHotdogSausage) return;
    step = kHotdogChopper;
    cookTool->runAction(kit::sequence({kit::show(), kit::moveTo(0.65, centred(kToolAt)),
                                       kit::call(this, &Eat_FoodScreen::HandMoveCall)}));
}
