#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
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
// Eat_FoodScreen.cpp, the ingredient panel and the stove two dishes share in
// their own sources, and each dish reads top to bottom in its own source.
class Eat_FoodScreen : public kit::SceneKit {
public:
    static Eat_FoodScreen* create();
    static eng::Scene* createScene();

    bool build() override;
    void onTouchesBegan(const std::vector<eng::Touch*>& touches) override;
    void onTouchesMoved(const std::vector<eng::Touch*>& touches) override;
    void onTouchesEnded(const std::vector<eng::Touch*>& touches) override;

    // Where the story is, over all dishes. Only the steps that name what the
    // child taps take a tap; in the others something moves by itself.
    enum class Step {
        NoDish,
        BurgerPanelComing,
        BurgerTiles,
        BurgerDone,
        PizzaPanelComing,
        PizzaToppings,
        PizzaKnifeComing,
        PizzaKnife,
        PizzaCutting,
        PizzaSliced,
        HotdogComing,
        HotdogSausage,
        HotdogCooking,  // until the chopper is in
        HotdogChopper,
        HotdogLifting,  // until the bun is in
        HotdogToBun,
        HotdogInBun,
        ToastWaiting,
        Toasting,
        ToastFirstSlice,
        ToastSecondSlice,
        OmeletteComing,
        OmeletteEgg,
        OmeletteFrying,  // until the spatula is in
        OmeletteSpatula,
        OmeletteLifting,
        OmeletteLeaving,
    };

    static constexpr std::size_t kTiles = 4;
    using Tiles = std::array<eng::Sprite*, kTiles>;

    // The ingredient panel the burger and the pizza share: four tiles, each
    // tapped once.
    struct TilePanel {
        eng::Sprite* panel = nullptr;
        Tiles tiles{};
        std::array<bool, kTiles> used{};
    };

    // Tiles in the order lettuce, patty, cheese, tomato, each dropping the
    // layer of the same index; the layers stack in their own order whatever
    // order they come in.
    struct Burger {
        TilePanel panel;
        eng::Sprite* plate = nullptr;
        eng::Sprite* bottomBun = nullptr;  // the layers lie on it
        Tiles layers{};
        eng::Sprite* topBun = nullptr;
    };

    // The stage of the cut the knife plays next.
    enum class KnifeStage { FirstCut, Turn, SecondCut, LastMove };
    // Tiles and toppings in the order olive, green, pepperoni, tomato;
    // slices[k - 1] is slice k.
    struct Pizza {
        TilePanel panel;
        eng::Sprite* stand = nullptr;
        eng::Sprite* base = nullptr;
        Tiles toppings{};
        std::array<eng::Sprite*, 6> slices{};
        eng::Sprite* knife = nullptr;
        KnifeStage knifeStage = KnifeStage::FirstCut;
    };

    // The stove the hot dog and the omelette share: a pan on the hob and a
    // display that counts up to 60 while the food cooks.
    struct Stove {
        eng::Sprite* body = nullptr;
        eng::Label* display = nullptr;
        eng::Sprite* pan = nullptr;
        eng::Sprite* food = nullptr;  // the sausage or the omelette in the pan
        eng::Sprite* front = nullptr;
        // What the dish does when the display shows 60.
        std::function<void()> whenCooked;
    };

    struct HotDog {
        eng::Sprite* plate = nullptr;
        eng::Sprite* sausage = nullptr;  // on the small plate
        eng::Sprite* chopper = nullptr;
        eng::Sprite* bunPlate = nullptr;
        eng::Sprite* bunBottom = nullptr;
        eng::Sprite* bunSausage = nullptr;
        eng::Sprite* bunTop = nullptr;
    };

    struct Omelette {
        eng::Sprite* plate = nullptr;
        eng::Sprite* egg = nullptr;  // on the small plate, with its shadow
        eng::Sprite* eggShadow = nullptr;
        eng::Sprite* spatula = nullptr;
        eng::Sprite* onSpatula = nullptr;
        eng::Sprite* onPlate = nullptr;  // the omelette served on the small plate
    };

    struct Toast {
        eng::Sprite* toaster = nullptr;
        eng::Sprite* backSlice = nullptr;
        eng::Sprite* frontSlice = nullptr;
        eng::Sprite* lever = nullptr;
        eng::Sprite* plate = nullptr;
        eng::Sprite* firstOnPlate = nullptr;
        eng::Sprite* secondOnPlate = nullptr;
        eng::Sprite* butterKnife = nullptr;
    };

    // --- the frame ---------------------------------------------------------------
    // Touch back on and the hand (and the gesture) for the current step.
    void HandMoveCall();
    // The finished dish to the baby.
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

    Step step = Step::NoDish;
    eng::Vec2 touchPoint;
    eng::Sprite* background = nullptr;
    eng::Sprite* hand = nullptr;
    // Only the dish Level_Index picked is filled in.
    Burger burger;
    Pizza pizza;
    HotDog hotDog;
    Omelette omelette;
    Toast toast;
    Stove stove;

private:
    // Sets the step the child acts in next and shows its hint.
    void waitFor(Step next);

    // --- the ingredient panel --------------------------------------------------------
    // The panel at a design point with four fresh tiles; it waits off screen.
    void addPanel(TilePanel& panel, eng::Vec2 designAt, float scale);
    // Slides the panel to its place; on arrival the child taps its tiles in `tiles`.
    void slidePanelIn(const TilePanel& panel, eng::Vec2 designAt, Step tiles);
    // The fresh tile under the touch.
    std::optional<std::size_t> tappedTile(const TilePanel& panel) const;
    // Marks the tile used; touch stays off until its ingredient has landed.
    void pickTile(TilePanel& panel, std::size_t tile);
    // Drops an ingredient from above the screen onto its place behind the
    // panel, bounces it and calls `landed`.
    void dropOnto(eng::Sprite* ingredient, eng::Vec2 place, std::function<void()> landed);
    // The first tile not yet used, if any is left.
    static std::optional<std::size_t> firstFreshTile(const TilePanel& panel);
    // Publishes the next fresh tile to tap, if any is left.
    void awaitFreshTile(const TilePanel& panel);

    // --- the stove ---------------------------------------------------------------------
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

    // --- the pointing hand ---------------------------------------------------------
    // The hand at the target's position plus `offset`, swinging `dx` to the
    // right and back, with a tap on the target published.
    void pointAt(eng::Node* target, eng::Vec2 offset, float dx, double seconds);
    // The hand with its fingertip on a point of `parent`, swinging by `swing`
    // (layer pixels) and back, with a tap on `target` published.
    void pointFingerAt(eng::Node* target, const eng::Node* parent, eng::Vec2 point, eng::Vec2 swing,
                       double seconds);
    // The hand on the first fresh tile, and on the knife's blade swinging
    // along the cut; each with its tap published.
    void pointAtFreshTile(const TilePanel& panel);
    void pointAtKnife();
    void hideTheHand() { hideHand(hand); }
    // The touch point in a node's coordinates.
    eng::Vec2 pointIn(const eng::Node* node) const;
    // A point of `parent` in the layer's coordinates.
    eng::Vec2 inLayer(const eng::Node* parent, eng::Vec2 point) const;
};
