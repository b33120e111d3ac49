// The pizza: a panel of four topping bowls slides in beside a pizza base on
// its board; each bowl drops its topping on; after the fourth a knife comes,
// the child taps it and it cuts the pizza twice by itself, the pizza falls
// into six slices and goes to the baby.
#include "scenes/cooking/Eat_FoodScreen.h"

#include <string>

#include "engine/actions/Intervals.h"
#include "scenes/common/KitActions.h"

using eng::Vec2;

namespace {
constexpr Vec2 kPanelWaits{1050, 800};
constexpr Vec2 kPanelAt{340, 800};
constexpr float kPanelScale = 0.85f;
constexpr Vec2 kStandAt{320, 350};
constexpr float kStandScale = 0.9f;
constexpr Vec2 kBaseOnStand{295, 250};

// Bowl and topping of each tile, in tile order, and when the bowl pulses.
struct Topping {
    const char* bowl;
    const char* onPizza;
    double pulseAfter;
};
constexpr std::array<Topping, Eat_FoodScreen::kTiles> kToppings{{
    {"Pizza_Olive_Bowl.png", "Pizza_Black_Part.png", 0.66},
    {"Pizza_Green_Bowl.png", "Pizza_GreenPart.png", 0.86},
    {"Pizza_Peporani_Bowl.png", "Pizza_Pepproni.png", 1.26},
    {"Pizza_Tomato_Bowl.png", "Pizza_Tomato.png", 1.06},
}};
constexpr Vec2 kBowlOnTile{103, 74};
// Where the toppings are laid on (base pixels) and where they land.
constexpr Vec2 kToppingsMade{242, 196};
constexpr Vec2 kToppingLands{245, 195};

// The six slices that tile the base, by slice number; later ones lie over
// earlier ones (z), slice 3 on top.
struct Slice {
    Vec2 at;
    int z;
};
constexpr std::array<Slice, 6> kSlices{{
    {{133, 255}, 4},
    {{138, 120}, 5},
    {{285, 116}, 6},
    {{357, 159}, 3},
    {{353, 291}, 2},
    {{208, 301}, 1},
}};
// Built in the order 6, 5, 4, 1, 2, 3 (slice numbers).
constexpr std::array<std::size_t, 6> kSliceOrder{6, 5, 4, 1, 2, 3};
constexpr std::size_t kLiftedSlice = 3;
constexpr Vec2 kLiftedTo{270, 150};

constexpr const char* kKnife = "PizzaMakerScreen_Knife.png";
constexpr const char* kKnifeCut = "PizzaMakerScreen_Knife_Cut.png";
constexpr const char* kKnifeSound = "10 - tools selcet.mp3";
// The knife's path in base pixels.
constexpr Vec2 kKnifeWaits{-500, 45};
constexpr Vec2 kKnifeReady{100, 45};
constexpr Vec2 kFirstCutStart{410, 116};
constexpr Vec2 kFirstCutEnd{562, -91};
constexpr Vec2 kSecondCutStart{90, 120};
constexpr Vec2 kSecondCutEnd{100, -90};
constexpr Vec2 kKnifeRests{80, 120};
constexpr int kKnifeOverTheSlices = 15;
// The blade's middle from the knife's centre (knife pixels), where the hand
// points; it swings this far (design pixels) along the knife's way to the cut.
constexpr Vec2 kBladeOnKnife{58, 7};
constexpr float kKnifeSwing = 75;
constexpr double kKnifeSwingTime = 0.35;
constexpr double kPizzaToBaby = 1.5;
}  // namespace

void Eat_FoodScreen::Call_Pizza() {
    step = Step::PizzaPanelComing;
    TilePanel& panel = pizza.panel;
    addPanel(panel, kPanelWaits, kPanelScale);
    pizza.stand = addSprite(this, "PizzaMakerScreen_Pizza_stand.png", centred(kStandAt),
                            factorMin * kStandScale);
    pizza.base = addSprite(pizza.stand, "Pizza_Plane_Rotalo.png", kBaseOnStand);
    for (std::size_t i = 0; i < kTiles; ++i) {
        eng::Sprite* bowl = addSprite(panel.tiles[i], kToppings[i].bowl, kBowlOnTile);
        bowl->runAction(
            kit::sequence({kit::wait(kToppings[i].pulseAfter), kit::pulse(0.15, 0.9f, 1)}));
    }
    for (std::size_t i = 0; i < kTiles; ++i) {
        pizza.toppings[i] = addSprite(pizza.base, kToppings[i].onPizza, kToppingsMade);
        pizza.toppings[i]->setVisible(false);
    }
    for (const std::size_t number : kSliceOrder) {
        const Slice& slice = kSlices[number - 1];
        // assets: "PizzaMakerScreen_Pizza_parts_%d.png" %d=1..6
        const std::string file = "PizzaMakerScreen_Pizza_parts_" + std::to_string(number) + ".png";
        pizza.slices[number - 1] = addSprite(pizza.base, file, slice.at, 1, slice.z);
        pizza.slices[number - 1]->setVisible(false);
    }
    pizza.knife = addSprite(pizza.base, kKnife, kKnifeWaits, 1, kKnifeOverTheSlices);

    slidePanelIn(panel, kPanelAt, Step::PizzaToppings);
}

void Eat_FoodScreen::touchPizza() {
    if (step == Step::PizzaToppings) {
        const auto tile = tappedTile(pizza.panel);
        if (!tile) return;
        pickTile(pizza.panel, *tile);
        dropOnto(pizza.toppings[*tile], kToppingLands, [this] { Call_PizzaCompleted(); });
        return;
    }
    if (!pizza.knife->getBoundingBox().containsPoint(pointIn(pizza.base))) return;
    step = Step::PizzaCutting;
    playSound(kKnifeSound);
    hideTheHand();
    awaitGesture(kit::Gesture::none());
    pizza.knifeStage = KnifeStage::FirstCut;
    pizza.knife->runAction(
        kit::sequence({kit::moveTo(0.5, kFirstCutStart), eng::RotateBy::create(0.15, -15),
                       kit::call(this, &Eat_FoodScreen::Call_PizzaKnif)}));
}

void Eat_FoodScreen::Call_PizzaCompleted() {
    setTouchEnabled(true);
    bool allOn = true;
    for (const eng::Sprite* topping : pizza.toppings) allOn = allOn && topping->isVisible();
    // The knife comes once, with the fourth topping.
    if (!allOn || step != Step::PizzaToppings) {
        awaitFreshTile(pizza.panel);
        return;
    }
    step = Step::PizzaKnifeComing;
    awaitGesture(kit::Gesture::none());
    pizza.panel.panel->setVisible(false);
    pizza.knife->runAction(kit::sequence({kit::show(), kit::moveTo(0.65, kKnifeReady),
                                          kit::call([this] { waitFor(Step::PizzaKnife); })}));
}

void Eat_FoodScreen::pointAtKnife() {
    // The knife goes over the toppings for its cut.
    pizza.knife->setLocalZOrder(2);
    for (eng::Sprite* topping : pizza.toppings) topping->setLocalZOrder(1);
    const Vec2 cut = kFirstCutStart - kKnifeReady;
    pointFingerAt(pizza.knife, pizza.base, kKnifeReady + kBladeOnKnife,
                  cut * (kKnifeSwing * factorMin / cut.length()), kKnifeSwingTime);
}

void Eat_FoodScreen::Call_PizzaKnif() {
    eng::Sprite* knife = pizza.knife;
    auto again = [this] { return kit::call(this, &Eat_FoodScreen::Call_PizzaKnif); };
    switch (pizza.knifeStage) {
        case KnifeStage::FirstCut:
            knife->setTexture(kKnifeCut);
            pizza.knifeStage = KnifeStage::Turn;
            knife->setLocalZOrder(3);
            playSound(kKnifeSound);
            knife->runAction(kit::sequence(
                {kit::moveTo(0.75, kFirstCutEnd), eng::RotateBy::create(0.15, 15), again()}));
            return;
        case KnifeStage::Turn:
            playSound(kKnifeSound);
            knife->setTexture(kKnife);
            knife->setFlippedX(true);
            pizza.knifeStage = KnifeStage::SecondCut;
            knife->setLocalZOrder(kKnifeOverTheSlices);
            knife->runAction(
                kit::sequence({kit::moveTo(0.75, kSecondCutStart), kit::wait(0.2), again()}));
            return;
        case KnifeStage::SecondCut:
            playSound(kKnifeSound);
            knife->setTexture(kKnifeCut);
            pizza.knifeStage = KnifeStage::LastMove;
            knife->setLocalZOrder(5);
            knife->runAction(
                kit::sequence({eng::RotateBy::create(0.15, 15), kit::showPicture(kKnife),
                               kit::moveTo(0.75, kSecondCutEnd), kit::showPicture(kKnifeCut),
                               eng::RotateBy::create(0.15, -15), again()}));
            return;
        case KnifeStage::LastMove:
            knife->setTexture(kKnife);
            knife->setLocalZOrder(kKnifeOverTheSlices);
            knife->runAction(
                kit::sequence({kit::moveTo(0.5, kKnifeRests), eng::RotateBy::create(0.1, -15)}));
            break;
    }
    // The pizza falls into its slices.
    step = Step::PizzaSliced;
    pizza.base->setOpacity(0);
    for (eng::Sprite* slice : pizza.slices) slice->setVisible(true);
    for (eng::Sprite* topping : pizza.toppings) topping->setVisible(false);
    pizza.slices[kLiftedSlice - 1]->runAction(kit::sequence(
        {kit::wait(0.5),
         kit::together({kit::moveTo(0.5, kLiftedTo), eng::RotateBy::create(0.1, -45)})}));
    runAction(kit::after(0.5, [this] { playPraise(); }));
    runAction(kit::after(kPizzaToBaby, [this] { CallNext_Task(); }));
}
