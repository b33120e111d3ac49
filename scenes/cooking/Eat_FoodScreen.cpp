#include "scenes/cooking/Eat_FoodScreen.h"

#include "app/GameState.h"
#include "app/Story.h"
#include "engine/events/Touch.h"
#include "engine/nodes/Scene.h"
#include "scenes/common/KitActions.h"

using eng::Vec2;

namespace {
// The four tile places on an ingredient panel (panel pixels), in tile order.
constexpr std::array<Vec2, Eat_FoodScreen::kTiles> kTileSpots{
    {{142, 288}, {392, 288}, {392, 108}, {142, 108}}};
constexpr const char* kPanel = "BurgerMakerScreen_Burger_Penal.png";
constexpr const char* kFreshTile = "BurgerMakerScreen_Burger_Penal_unselected.png";
constexpr const char* kUsedTile = "BurgerMakerScreen_Burger_Penal_selected.png";
constexpr double kPanelSlide = 0.4;
// An ingredient falls from this height (parent pixels), lands, bounces up
// this far and settles.
constexpr float kDropFrom = 1250;
constexpr float kBounce = 10;
constexpr double kFall = 0.65;
constexpr double kBounceTime = 0.15;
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

void Eat_FoodScreen::HandMoveCall() {
    setTouchEnabled(true);
    switch (step) {
        case kBurgerTiles:
            burgerPanel->setTag(kPanelReady);
            pointAt(burgerPanel, {-10 * factorMin, 10 * factorMin}, 35, 0.25);
            awaitFreshTile(burgerTiles);
            return;
        case kPizza:
            if (pizzaPanel->getTag() == kPanelSliding) {
                pizzaPanel->setTag(kPanelReady);
                pointAt(pizzaPanel, {-10 * factorMin, 10 * factorMin}, 35, 0.25);
                awaitFreshTile(pizzaTiles);
                return;
            }
            // The knife has come: it goes over the toppings and waits for its tap.
            pizzaKnife->setLocalZOrder(2);
            for (eng::Sprite* topping : pizzaToppings) topping->setLocalZOrder(1);
            pointAt(pizzaStand, {0, -270 * factorMin}, 75, 0.35);
            awaitGesture(kit::Gesture::tap(pizzaKnife));
            return;
        case kHotdogSausage:
        case kHotdogToBun:
            pointAt(smallPlate, {}, 35, 0.35);
            awaitGesture(kit::Gesture::tap(smallPlate));
            return;
        case kHotdogChopper:
            pointAt(cookTool, {}, 35, 0.35);
            awaitGesture(kit::Gesture::tap(cookTool));
            return;
        case kToastWaiting:
            pointAt(toaster, {}, 75, 0.35);
            awaitGesture(kit::Gesture::tap(toaster));
            return;
        case kOmeletteEgg:
            pointAt(smallPlate, {30 * factorMin, 0}, 35, 0.35);
            awaitGesture(kit::Gesture::tap(smallPlate));
            return;
        case kOmeletteSpatula:
            pointAt(cookTool, {30 * factorMin, 0}, 35, 0.35);
            awaitGesture(kit::Gesture::tap(cookTool));
            return;
        default:
            return;
    }
}

void Eat_FoodScreen::pointAt(eng::Node* target, Vec2 offset, float dx, double seconds) {
    const Vec2 from = target->getPosition() + offset;
    moveHand(hand, {from, {from.x + dx, from.y}, seconds});
}

void Eat_FoodScreen::CallNext_Task() {
    switch (step) {
        case kBurgerDone:
            handOff(story::next(StoryStep::AfterBurger));
            return;
        case kToasting:
            handOff(story::next(StoryStep::AfterToast));
            return;
        case kPizza:
            handOff(story::next(StoryStep::AfterPizza));
            return;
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
    switch (step) {
        case kBurgerTiles:
        case kBurgerDone:
            touchBurger();
            return;
        case kPizza:
            touchPizza();
            return;
        case kHotdogSausage:
        case kHotdogChopper:
        case kHotdogToBun:
            touchHotDog();
            return;
        case kOmeletteEgg:
        case kOmeletteSpatula:
            touchOmelette();
            return;
        case kToastWaiting:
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
    return node->convertToNodeSpace(convertToWorldSpace(touchPoint));
}

// --- the ingredient panel ----------------------------------------------------------

eng::Sprite* Eat_FoodScreen::addPanel(Vec2 designAt, float scale, Tiles& tiles) {
    eng::Sprite* panel = addSprite(this, kPanel, centred(designAt), factorMin * scale);
    panel->setTag(kPanelSliding);
    for (std::size_t i = 0; i < kTiles; ++i) {
        tiles[i] = addSprite(panel, kFreshTile, kTileSpots[i]);
        tiles[i]->setTag(kTileFresh);
    }
    return panel;
}

void Eat_FoodScreen::slidePanelIn(eng::Sprite* panel, Vec2 designAt) {
    panel->runAction(kit::sequence({kit::show(), kit::moveTo(kPanelSlide, centred(designAt)),
                                    kit::call(this, &Eat_FoodScreen::HandMoveCall)}));
}

int Eat_FoodScreen::tappedTile(const eng::Sprite* panel, const Tiles& tiles) const {
    // A tile only counts once the panel has arrived: a tap during the slide
    // would get touch back from the arrival while its ingredient still falls.
    if (!panel->isVisible() || panel->getTag() != kPanelReady) return -1;
    const Vec2 at = pointIn(panel);
    for (std::size_t i = 0; i < kTiles; ++i)
        if (tiles[i]->getTag() == kTileFresh && tiles[i]->getBoundingBox().containsPoint(at))
            return static_cast<int>(i);
    return -1;
}

void Eat_FoodScreen::pickTile(eng::Sprite* tile) {
    hideTheHand();
    setTouchEnabled(false);
    awaitGesture(kit::Gesture::none());
    tile->setTexture(kUsedTile);
    playSound("10 - tools selcet.mp3");
    tile->setTag(kTileUsed);
}

void Eat_FoodScreen::dropOnto(eng::Sprite* ingredient, Vec2 place, std::function<void()> landed) {
    ingredient->stopAllActions();
    ingredient->setPosition(place.x, kDropFrom);
    ingredient->runAction(
        kit::sequence({kit::show(), kit::moveTo(kFall, place),
                       kit::moveTo(kBounceTime, {place.x, place.y + kBounce}),
                       kit::call([this] { playSound("button_click.mp3"); }),
                       kit::moveTo(kBounceTime, place), kit::call(std::move(landed))}));
}

void Eat_FoodScreen::awaitFreshTile(const Tiles& tiles) {
    for (eng::Sprite* tile : tiles) {
        if (tile->getTag() != kTileFresh) continue;
        awaitGesture(kit::Gesture::tap(tile));
        return;
    }
    awaitGesture(kit::Gesture::none());
}
