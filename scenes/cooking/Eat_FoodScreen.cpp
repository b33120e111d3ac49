/*
 * Runs the food maker as a step machine: build starts a dish from Level_Index, and from then on
 * the step decides which hint shows and which dish gets a touch. waitFor sets the step, turns
 * touch on and points the hand at the thing to tap. onTouchesBegan stores the touch point and
 * passes control to the dish's own touch rule, which moves the story on. Burger, toast and pizza
 * are handed off through CallNext_Task, the hot dog through Call_FirstTime.
 */
#include "scenes/cooking/Eat_FoodScreen.h"

#include "app/GameState.h"
#include "app/Story.h"
#include "engine/events/Touch.h"
#include "engine/nodes/Scene.h"

using eng::Vec2;

namespace {
// How far the hand swings (layer pixels) and how long each way takes.
constexpr float kSwing = 35;
constexpr float kWideSwing = 75;
constexpr double kSwingTime = 0.35;
constexpr double kQuickSwingTime = 0.25;
// The hand picture's fingertip from its centre, at scale 1: it points up
// and to the left.
constexpr Vec2 kFingertip{-30, 36};
}  // namespace

Eat_FoodScreen* Eat_FoodScreen::create() {
    return createLayer<Eat_FoodScreen>();
}

eng::Scene* Eat_FoodScreen::createScene() {
    return createSceneWith<Eat_FoodScreen>();
}

bool Eat_FoodScreen::build() {
    addBannerPlaceholder();
    background = addFullScreen("Vegitable_Cuttingbg.png");
    addBackButton({65, 981}, 1000);
    // Made before the dish starts, so it is there for the dish's first hint.
    hand = addSprite(this, "Hand1_1.png", {}, factorMin, 100);
    if (hand) hand->setVisible(false);

    switch (Level_Index) {
        case 1:
            Call_Burger();
            break;
        case 2:
            Call_Pizza();
            break;
        case 3:
            Call_HotDog();
            break;
        case 4:
            Call_Toaster();
            break;
        case 5:
            Call_Omlate();
            break;
        default:
            break;  // an empty kitchen: only back works
    }
    return true;
}

// --- step driver -------------------------------------------------------------------

void Eat_FoodScreen::waitFor(Step next) {
    // The step is set first because HandMoveCall chooses the hint from it.
    step = next;
    HandMoveCall();
}

void Eat_FoodScreen::HandMoveCall() {
    // Touch comes back on for whatever step is current, even one with no hint below.
    setTouchEnabled(true);
    switch (step) {
        case Step::BurgerTiles:
            pointAtFreshTile(burger.panel);
            return;
        case Step::PizzaToppings:
            pointAtFreshTile(pizza.panel);
            return;
        case Step::PizzaKnife:
            pointAtKnife();
            return;
        case Step::HotdogSausage:
        case Step::HotdogToBun:
            pointAt(hotDog.plate, {}, kSwing, kSwingTime);
            return;
        case Step::HotdogChopper:
            pointAt(hotDog.chopper, {}, kSwing, kSwingTime);
            return;
        case Step::ToastWaiting:
            pointAt(toast.toaster, {}, kWideSwing, kSwingTime);
            return;
        case Step::OmeletteEgg:
            pointAt(omelette.plate, {30 * factorMin, 0}, kSwing, kSwingTime);
            return;
        case Step::OmeletteSpatula:
            pointAt(omelette.spatula, {30 * factorMin, 0}, kSwing, kSwingTime);
            return;
        default:
            return;
    }
}

void Eat_FoodScreen::pointAtFreshTile(const TilePanel& panel) {
    const auto i = firstFreshTile(panel);
    // With every tile used there is nothing to point at, and the hand and the awaited gesture stay
    // as they were.
    if (!i) return;
    eng::Sprite* tile = panel.tiles[*i];
    pointFingerAt(tile, panel.panel, tile->getPosition(), {kSwing, 0}, kQuickSwingTime);
}

void Eat_FoodScreen::pointAt(eng::Node* target, Vec2 offset, float dx, double seconds) {
    // The target's position is taken as a layer point, so the target must be a direct child of
    // this layer. A node deeper down, such as a tile on its panel, goes through pointFingerAt,
    // which converts.
    const Vec2 from = target->getPosition() + offset;
    awaitGesture(kit::Gesture::tap(target), hand, {from, {from.x + dx, from.y}, seconds});
}

void Eat_FoodScreen::pointFingerAt(eng::Node* target, const eng::Node* parent, Vec2 point,
                                   Vec2 swing, double seconds) {
    // Subtracting the fingertip's offset gives the hand's centre. With factorMin 1, a fingertip
    // wanted at (200, 300) puts the centre at (230, 264). The offset is scaled because the hand
    // picture is drawn at factorMin too.
    const Vec2 from = inLayer(parent, point) - kFingertip * factorMin;
    awaitGesture(kit::Gesture::tap(target), hand, {from, from + swing, seconds});
}

void Eat_FoodScreen::CallNext_Task() {
    switch (step) {
        case Step::BurgerDone:
            handOff(story::next(StoryStep::AfterBurger));
            return;
        case Step::ToastSecondSlice:
            handOff(story::next(StoryStep::AfterToast));
            return;
        case Step::PizzaSliced:
            handOff(story::next(StoryStep::AfterPizza));
            return;
        // A call in a step without a case hands nothing off.
        default:
            return;
    }
}

void Eat_FoodScreen::Call_FirstTime() {
    handOff(story::next(StoryStep::AfterHotDog));
}

// --- touch rules -------------------------------------------------------------------

void Eat_FoodScreen::onTouchesBegan(const std::vector<eng::Touch*>& touches) {
    touchPoint = layerPointOf(touches);
    // A child leaving by the back button starts nothing else on the way out.
    if (tapBackButton(touchPoint)) return;
    // BurgerDone is routed as well, because a tap on the finished burger plays a sound while the
    // hand-off is pending. Steps without a case drop the tap.
    switch (step) {
        case Step::BurgerTiles:
        case Step::BurgerDone:
            touchBurger();
            return;
        case Step::PizzaToppings:
        case Step::PizzaKnife:
            touchPizza();
            return;
        case Step::HotdogSausage:
        case Step::HotdogChopper:
        case Step::HotdogToBun:
            touchHotDog();
            return;
        case Step::OmeletteEgg:
        case Step::OmeletteSpatula:
            touchOmelette();
            return;
        case Step::ToastWaiting:
            touchToast();
            return;
        default:
            return;
    }
}

void Eat_FoodScreen::onTouchesMoved(const std::vector<eng::Touch*>& touches) {
    touchPoint = layerPointOf(touches);
}

void Eat_FoodScreen::onTouchesEnded(const std::vector<eng::Touch*>& touches) {
    touchPoint = layerPointOf(touches);
}

Vec2 Eat_FoodScreen::pointIn(const eng::Node* node) const {
    // Going through world space takes in the position and scale of every parent, so this works for
    // nodes at any depth, such as the bun inside the scaled plate.
    return node->convertToNodeSpace(convertToWorldSpace(touchPoint));
}

Vec2 Eat_FoodScreen::inLayer(const eng::Node* parent, Vec2 point) const {
    return convertToNodeSpace(parent->convertToWorldSpace(point));
}
