#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/nodes/Sprite.h"
#include "scenes/common/SceneKit.h"

namespace eng {
class Label;
class Scene;
class Touch;
}  // namespace eng

// The food maker: the child makes one dish, led by the pointing hand, and
// hands it to the baby. Level_Index picks the dish when the layer is made
// (1 burger, 2 pizza, 3 hot dog, 4 toast, 5 omelette; anything else leaves
// an empty kitchen where only back works). The frame lives in
// Eat_FoodScreen.cpp; each dish reads top to bottom in its own source.
class Eat_FoodScreen : public kit::SceneKit {
public:
    static Eat_FoodScreen* create();
    static eng::Scene* createScene();

    bool build() override;
    void onTouchesBegan(const std::vector<eng::Touch*>& touches) override;
    void onTouchesMoved(const std::vector<eng::Touch*>& touches) override;
    void onTouchesEnded(const std::vector<eng::Touch*>& touches) override;

    // --- the frame ---------------------------------------------------------------
    // Touch back on and the hand (and the gesture) for the current step.
    void HandMoveCall();
    // Food_Index by the finished dish, then the baby.
    void CallNext_Task();
    // The omelette after the hot dog: this scene again with Level_Index 5.
    void Call_FirstTime();

    // --- the dishes ----------------------------------------------------------------
    void Call_Burger();
    void Call_BurgerCompleted();
    void Call_Pizza();
    void Call_PizzaCompleted();
    void Call_PizzaKnif();
    void Call_HotDog();
    void Call_HotDogCompleted();
    void Call_Omlate();
    void Call_OmlateCompleted();
    // One count of the stove display; repeats until it shows 60.
    void Call_TempChaneg();
    void Call_Toaster();
    void Call_ToasterStop();

    // The story over all dishes.
    enum Step : int32_t {
        kNoDish = 0,
        kBurgerTiles = 1,
        kBurgerDone = 2,
        kPizza = 3,
        kHotdogSausage = 5,
        kHotdogChopper = 6,
        kHotdogToBun = 7,
        kToastWaiting = 10,
        kToasting = 11,
        kOmeletteEgg = 15,
        kOmeletteFrying = 16,
        kOmeletteSpatula = 17,
        kOmeletteLeaving = 18,
    };
    // Tags of the ingredient panels and their tiles.
    enum PanelTag : int { kPanelSliding = 1, kPanelReady = 2 };
    enum TileTag : int { kTileFresh = 1, kTileUsed = 2 };
    // Tags of the pizza knife: waiting, then the stages of the cut.
    enum KnifeTag : int {
        kKnifeWaiting = 1,
        kKnifeFirstCut = 2,
        kKnifeTurn = 3,
        kKnifeSecondCut = 4,
        kKnifeLastMove = 5,
        kKnifeDone = 6
    };
    // Tags of the small plate: the hot dog's and the omelette's progress.
    enum PlateTag : int {
        kSausageOnPlate = 1,
        kSausageInPan = 2,
        kSausageToBun = 3,
        kEggOnPlate = 2,
        kEggInPan = 3,
        kSpatulaBrought = 4,
        kOmeletteServed = 5
    };
    enum ToolTag : int { kToolWaiting = 1, kToolTapped = 2 };
    // Tags of the toaster: waiting, toasting, first slice out, second slice out.
    enum ToasterTag : int {
        kToasterWaiting = 1,
        kToasterOn = 2,
        kFirstSliceOut = 3,
        kSecondSliceOut = 4
    };

    static constexpr std::size_t kTiles = 4;
    using Tiles = std::array<eng::Sprite*, kTiles>;

    int32_t step = kNoDish;
    eng::Vec2 touchPoint;
    eng::Sprite* background = nullptr;
    eng::Sprite* hand = nullptr;

    // Burger: tiles in the order 2, 3, 7, 5, each delivering the layer of its number.
    eng::Sprite* burgerPanel = nullptr;
    Tiles burgerTiles{};
    eng::Sprite* burgerPlate = nullptr;
    eng::Sprite* burgerStack = nullptr;  // the bottom bun
    eng::Sprite* burgerPart2 = nullptr;
    eng::Sprite* burgerPart3 = nullptr;
    eng::Sprite* burgerPart5 = nullptr;
    eng::Sprite* burgerPart7 = nullptr;
    eng::Sprite* burgerPart8 = nullptr;  // the top bun
    // The layer each burger tile delivers, in tile order.
    Tiles burgerLayers() const { return {burgerPart2, burgerPart3, burgerPart7, burgerPart5}; }

    // Pizza: tiles and toppings in the order olive, green, pepperoni, tomato;
    // pizzaSlices[k - 1] is slice k.
    eng::Sprite* pizzaPanel = nullptr;
    eng::Sprite* pizzaStand = nullptr;
    eng::Sprite* pizzaBase = nullptr;
    Tiles pizzaTiles{};
    Tiles pizzaToppings{};
    std::array<eng::Sprite*, 6> pizzaSlices{};
    eng::Sprite* pizzaKnife = nullptr;

    // Hot dog and omelette.
    eng::Sprite* smallPlate = nullptr;
    eng::Sprite* plateFood = nullptr;
    eng::Sprite* eggShadow = nullptr;
    eng::Sprite* cookTool = nullptr;
    eng::Sprite* toolFood = nullptr;
    eng::Sprite* stove = nullptr;
    eng::Label* tempLabel = nullptr;
    eng::Sprite* pan = nullptr;
    eng::Sprite* panFood = nullptr;
    eng::Sprite* panFront = nullptr;
    eng::Sprite* bunPlate = nullptr;
    eng::Sprite* bunBottom = nullptr;
    eng::Sprite* bunSausage = nullptr;
    eng::Sprite* bunTop = nullptr;

    // Toast.
    eng::Sprite* toaster = nullptr;
    eng::Sprite* toastBack = nullptr;
    eng::Sprite* toastFront = nullptr;
    eng::Sprite* toastPlate = nullptr;
    eng::Sprite* toastOnPlate1 = nullptr;
    eng::Sprite* toastOnPlate2 = nullptr;
    eng::Sprite* butterKnife = nullptr;
    eng::Sprite* toasterLever = nullptr;

private:
    // --- the ingredient panel the burger and the pizza share ------------------------
    // A panel at a design point with four fresh tiles; it waits off screen.
    eng::Sprite* addPanel(eng::Vec2 designAt, float scale, Tiles& tiles);
    // Slides the panel to its place; its arrival calls HandMoveCall.
    void slidePanelIn(eng::Sprite* panel, eng::Vec2 designAt);
    // The fresh tile under the touch once the panel has arrived, or -1.
    int tappedTile(const eng::Sprite* panel, const Tiles& tiles) const;
    // Marks the tile used; touch stays off until its ingredient has landed.
    void pickTile(eng::Sprite* tile);
    // Drops an ingredient from above the screen onto its place, bounces it
    // and calls `landed`.
    void dropOnto(eng::Sprite* ingredient, eng::Vec2 place, std::function<void()> landed);
    // Publishes the next fresh tile to tap, if any is left.
    void awaitFreshTile(const Tiles& tiles);

    // --- the stove the hot dog and the omelette share ------------------------------
    void addStove(const char* panFoodPicture, eng::Vec2 panFoodAt, float panFoodScale);
    // The stove tool tips down to grip or let go, and back up.
    static eng::Action* toolTipDown();
    static eng::Action* toolTipUp();

    // --- touch rules by dish ----------------------------------------------------
    void touchBurger();
    void touchPizza();
    void touchHotDog();
    void touchOmelette();
    void touchToast();

    // The hand swings right and back from the target's position plus `offset`.
    void pointAt(eng::Node* target, eng::Vec2 offset, float dx, double seconds);
    void hideTheHand() { hideHand(hand); }
    // A point of the layer in a child's coordinates.
    eng::Vec2 pointIn(const eng::Node* node) const;
};
