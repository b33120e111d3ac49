// The burger: a panel of four ingredient tiles slides in beside a plate with
// the bottom bun; each tile drops its layer onto the bun; after the fourth the
// top bun drops and the burger goes to the baby.
#include "scenes/cooking/Eat_FoodScreen.h"

#include "scenes/common/KitActions.h"

using eng::Vec2;

namespace {
constexpr Vec2 kPanelWaits{1050, 760};
constexpr Vec2 kPanelAt{340, 760};
constexpr float kPanelScale = 0.95f;
constexpr Vec2 kPlateAt{320, 280};
constexpr float kPlateScale = 0.8f;
constexpr Vec2 kBunOnPlate{278, 210};

// Each tile's icon (tile pixels) and how long it waits before its one pulse;
// the tomato tile carries two icons.
struct Icon {
    const char* picture;
    Vec2 at;
    float scale;
    float rotation;
    double pulseAfter;
};
constexpr std::array<Icon, 5> kIcons{{
    {"BurgerMakerScreen_Burger_part_2.png", {103, 74}, 0.35f, 0, 0.66},
    {"BurgerMakerScreen_Burger_part_3.png", {103, 74}, 0.35f, 0, 0.86},
    {"BurgerMakerScreen_Burger_part_7.png", {103, 74}, 0.4f, 0, 1.26},
    {"BurgerMakerScreen_Burger_part_5.png", {79, 84}, 0.5f, -15, 1.06},
    {"BurgerMakerScreen_Burger_part_6.png", {129, 64}, 0.5f, 15, 1.06},
}};
// The tile of each icon above.
constexpr std::array<std::size_t, 5> kIconTile{0, 1, 2, 3, 3};

// The layers on the bottom bun (bun pixels), added in this order so they
// always stack so, whatever order the tiles are tapped in.
constexpr Vec2 kLettuce{218, 185};
constexpr Vec2 kPatty{218, 170};
constexpr Vec2 kTomato{135, 200};
constexpr Vec2 kTomatoSecondSlice{245, 85};  // in the first slice's pixels
constexpr Vec2 kCheese{218, 215};
constexpr Vec2 kTopBun{218, 305};
constexpr double kTopBunToBaby = 1.5;
}  // namespace

void Eat_FoodScreen::Call_Burger() {
    step = Step::BurgerPanelComing;
    TilePanel& panel = burger.panel;
    addPanel(panel, kPanelWaits, kPanelScale);
    for (std::size_t i = 0; i < kIcons.size(); ++i) {
        const Icon& icon = kIcons[i];
        eng::Sprite* sprite =
            addSprite(panel.tiles[kIconTile[i]], icon.picture, icon.at, icon.scale);
        sprite->setRotation(icon.rotation);
        sprite->runAction(kit::sequence(
            {kit::wait(icon.pulseAfter), kit::pulse(0.15, icon.scale * 0.9f, icon.scale)}));
    }

    burger.plate = addSprite(this, "BurgerMakerScreen_plate.png", stretched(kPlateAt),
                             factorMin * kPlateScale);
    burger.bottomBun = addSprite(burger.plate, "BurgerMakerScreen_Burger_part_4.png", kBunOnPlate);
    eng::Sprite* bun = burger.bottomBun;
    // Added bottom to top, so they stack so; burger.layers lists them in tile order.
    eng::Sprite* lettuce = addSprite(bun, "BurgerMakerScreen_Burger_part_2.png", kLettuce, 0.965f);
    eng::Sprite* patty = addSprite(bun, "BurgerMakerScreen_Burger_part_3.png", kPatty, 0.965f);
    eng::Sprite* tomato = addSprite(bun, "BurgerMakerScreen_Burger_part_5.png", kTomato, 1.15f);
    addSprite(tomato, "BurgerMakerScreen_Burger_part_6.png", kTomatoSecondSlice, 1.15f);
    eng::Sprite* cheese = addSprite(bun, "BurgerMakerScreen_Burger_part_7.png", kCheese);
    burger.topBun = addSprite(bun, "BurgerMakerScreen_Burger_part_8.png", kTopBun);
    burger.layers = {lettuce, patty, cheese, tomato};
    for (eng::Sprite* layer : burger.layers) layer->setVisible(false);
    burger.topBun->setVisible(false);

    slidePanelIn(panel, kPanelAt, Step::BurgerTiles);
}

void Eat_FoodScreen::touchBurger() {
    if (step == Step::BurgerDone) {
        // The finished burger only says how good it looks.
        const Vec2 onBun = pointIn(burger.bottomBun);
        bool onBurger = burger.plate->getBoundingBox().containsPoint(touchPoint) ||
                        burger.topBun->getBoundingBox().containsPoint(onBun);
        for (const eng::Sprite* layer : burger.layers)
            onBurger = onBurger || layer->getBoundingBox().containsPoint(onBun);
        if (onBurger) playSound("eat 2.mp3");
        return;
    }
    const auto tile = tappedTile(burger.panel);
    if (!tile) return;
    pickTile(burger.panel, *tile);
    constexpr std::array<Vec2, kTiles> kPlaces{kLettuce, kPatty, kCheese, kTomato};
    dropOnto(burger.layers[*tile], kPlaces[*tile], [this] { Call_BurgerCompleted(); });
}

void Eat_FoodScreen::Call_BurgerCompleted() {
    setTouchEnabled(true);
    bool allOn = burger.bottomBun->isVisible();
    for (const eng::Sprite* layer : burger.layers) allOn = allOn && layer->isVisible();
    // Only the first completion with every layer on finishes the burger.
    if (!allOn || step != Step::BurgerTiles) {
        awaitFreshTile(burger.panel);
        return;
    }
    step = Step::BurgerDone;
    awaitGesture(kit::Gesture::none());
    burger.panel.panel->setVisible(false);
    dropOnto(burger.topBun, kTopBun, [] {});
    runAction(kit::after(kTopBunToBaby, [this] { CallNext_Task(); }));
}
