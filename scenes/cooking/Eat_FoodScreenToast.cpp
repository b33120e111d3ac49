// The toast: one tap on the toaster pushes its lever down; it hums and shakes
// for 7 s, then the slices pop out one after the other onto the plate, where
// the butter knife spreads each; then the toast goes to the baby.
#include "engine/actions/Intervals.h"
#include "scenes/common/KitActions.h"
#include "scenes/cooking/Eat_FoodScreen.h"

using eng::Vec2;

namespace {
constexpr const char* kToasterBody = "TosterMakerScreen_Toaster_part_1.png";
constexpr const char* kSliceInToaster = "TosterMakerScreen_Tost_in_toster.png";
constexpr Vec2 kToasterAt{450, 600};
// The toaster's layers share its canvas: shadow, body, back slice, middle,
// front slice, front, then the buttons (toaster pixels).
constexpr Vec2 kToasterLayers{250, 160};
constexpr Vec2 kBackSlice{210, 340};
constexpr Vec2 kFrontSlice{190, 290};
constexpr float kSliceScale = 0.8f;
constexpr Vec2 kButton{140, 110};
constexpr Vec2 kLever{365, 170};
constexpr Vec2 kLeverDown{372, 105};
constexpr double kToastingTime = 7;
constexpr float kShake = 0.985f;

constexpr Vec2 kPlateAt{130, 220};
constexpr Vec2 kFirstOnPlate{147, 133};
constexpr Vec2 kSecondOnPlate{197, 153};
constexpr Vec2 kKnifeRests{470, 150};

// A slice pops: it jumps out of the toaster onto the plate (toaster pixels).
constexpr Vec2 kSliceLands{-100, -100};
constexpr float kPopHeight = 300;
// The butter knife's strokes over each slice (plate pixels): one 0.5 s move
// in, then five of 0.35 s, the last one back to rest.
constexpr std::array<Vec2, 6> kFirstStrokes{
    {{270, 150}, {170, 150}, {170, 100}, {210, 100}, {170, 150}, kKnifeRests}};
constexpr std::array<Vec2, 6> kSecondStrokes{
    {{330, 135}, {230, 135}, {230, 85}, {270, 85}, {230, 135}, kKnifeRests}};
constexpr double kToastToBaby = 4;

// Waits, then the knife's strokes, then `then`.
eng::Action* butter(const std::array<Vec2, 6>& strokes, eng::Action* then) {
    std::vector<eng::Action*> steps{kit::wait(1), kit::moveTo(0.5, strokes[0])};
    for (std::size_t i = 1; i < strokes.size(); ++i) steps.push_back(kit::moveTo(0.35, strokes[i]));
    if (then) steps.push_back(then);
    return kit::sequence(steps);
}
}  // namespace

void Eat_FoodScreen::Call_Toaster() {
    toast.toaster = addSprite(this, kToasterBody, centred(kToasterAt), factorMin);
    eng::Sprite* toaster = toast.toaster;
    addSprite(toaster, "TosterMakerScreen_Toaster_Shadow.png", kToasterLayers);
    addSprite(toaster, kToasterBody, kToasterLayers);
    toast.backSlice = addSprite(toaster, kSliceInToaster, kBackSlice, kSliceScale);
    addSprite(toaster, "TosterMakerScreen_Toaster_part_2.png", kToasterLayers);
    toast.frontSlice = addSprite(toaster, kSliceInToaster, kFrontSlice, kSliceScale);
    addSprite(toaster, "TosterMakerScreen_Toaster_part_3.png", kToasterLayers);
    // Centred and scaled like the toaster, so the popping slices land on it
    // on every window shape.
    toast.plate = addSprite(this, "TosterMakerScreen_plate.png", centred(kPlateAt), factorMin);
    toast.firstOnPlate = addSprite(toast.plate, "TosterMakerScreen_Bread1.png", kFirstOnPlate);
    toast.firstOnPlate->setVisible(false);
    toast.secondOnPlate = addSprite(toast.plate, "TosterMakerScreen_Bread2.png", kSecondOnPlate);
    toast.secondOnPlate->setVisible(false);
    toast.butterKnife = addSprite(toast.plate, "TosterMakerScreen_butter_knife.png", kKnifeRests);
    addSprite(toaster, "TosterMakerScreen_Toster_btn.png", kButton);
    toast.lever = addSprite(toaster, "TosterMakerScreen_Toster_btn2.png", kLever);

    waitFor(Step::ToastWaiting);
}

void Eat_FoodScreen::touchToast() {
    if (!toast.toaster->getBoundingBox().containsPoint(touchPoint)) return;
    step = Step::Toasting;
    playSound("10 - tools selcet.mp3");
    toast.toaster->runAction(
        kit::forever({kit::scaleTo(0.1, factorMin * kShake), kit::scaleTo(0.1, factorMin)}));
    hideTheHand();
    awaitGesture(kit::Gesture::none());
    toast.lever->runAction(kit::sequence(
        {kit::moveTo(0.2, kLeverDown), kit::call([this] { playSound("ToasterSoung.mp3"); }),
         kit::wait(kToastingTime), kit::call(this, &Eat_FoodScreen::Call_ToasterStop)}));
}

void Eat_FoodScreen::Call_ToasterStop() {
    eng::Sprite* popping = nullptr;
    eng::Sprite* onPlate = nullptr;
    eng::Action* knifePath = nullptr;
    switch (step) {
        case Step::Toasting:
            step = Step::ToastFirstSlice;
            popping = toast.frontSlice;
            onPlate = toast.firstOnPlate;
            knifePath = butter(kFirstStrokes, kit::call(this, &Eat_FoodScreen::Call_ToasterStop));
            break;
        case Step::ToastFirstSlice:
            step = Step::ToastSecondSlice;
            popping = toast.backSlice;
            onPlate = toast.secondOnPlate;
            knifePath = butter(kSecondStrokes, nullptr);
            runAction(kit::after(kToastToBaby, [this] { CallNext_Task(); }));
            break;
        default:
            return;
    }
    // The shaking ends with the first slice.
    toast.toaster->stopAllActions();
    toast.toaster->setScale(factorMin);
    popping->setLocalZOrder(5);
    popping->runAction(kit::sequence(
        {kit::wait(0.15), eng::JumpTo::create(0.8, kSliceLands, kPopHeight, 1), kit::hide()}));
    onPlate->runAction(kit::sequence({kit::wait(0.95), kit::show()}));
    toast.butterKnife->runAction(knifePath);
}
