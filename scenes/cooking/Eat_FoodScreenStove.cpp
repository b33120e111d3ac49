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
// The tools tip down this far to grip or let go.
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
    stove.body =
        addSprite(this, "SoupScreen_stove.png", centred(kStoveWaits), factorMin * kStoveScale);
    stove.display = eng::Label::create("00", "DS-DIGIB.TTF", 95);
    if (stove.display) {
        stove.display->setColor(eng::Color3B::white());
        stove.display->setPosition(kDisplayOnStove);
        stove.body->addChild(stove.display);
    }
    stove.pan = addSprite(stove.body, "SoupScreen_pan_Back_part.png", kPanOnStove);
    stove.food = addSprite(stove.pan, panFoodPicture, panFoodAt, panFoodScale);
    stove.food->setVisible(false);
    stove.front = addSprite(stove.pan, "SoupScreen_Pan_top_part.png", kPanFrontInPan);
}

void Eat_FoodScreen::Call_TempChaneg() {
    if (!stove.display) return;
    const int shown = std::stoi(stove.display->getString()) + kCountStep;
    stove.display->setString(std::to_string(shown));
    if (shown < kCountEnd) {
        runAction(kit::after(kCountEvery, [this] { Call_TempChaneg(); }));
        return;
    }
    if (stove.whenCooked) stove.whenCooked();
}
