// The ingredient panel the burger and the pizza share: four tiles that each
// drop their ingredient once. The panel is drawn over the dish, so a falling
// ingredient passes behind it instead of across its tiles.
#include "scenes/common/KitActions.h"
#include "scenes/cooking/Eat_FoodScreen.h"

using eng::Vec2;

namespace {
// The four tile places on the panel (panel pixels), in tile order.
constexpr std::array<Vec2, Eat_FoodScreen::kTiles> kTileSpots{
    {{142, 288}, {392, 288}, {392, 108}, {142, 108}}};
constexpr const char* kPanel = "BurgerMakerScreen_Burger_Penal.png";
constexpr const char* kFreshTile = "BurgerMakerScreen_Burger_Penal_unselected.png";
constexpr const char* kUsedTile = "BurgerMakerScreen_Burger_Penal_selected.png";
constexpr int kPanelOverTheDish = 1;
constexpr double kPanelSlide = 0.4;
// An ingredient falls from this height (parent pixels), lands, bounces up
// this far and settles.
constexpr float kDropFrom = 1250;
constexpr float kBounce = 10;
constexpr double kFall = 0.65;
constexpr double kBounceTime = 0.15;
}  // namespace

void Eat_FoodScreen::addPanel(TilePanel& panel, Vec2 designAt, float scale) {
    panel.panel = addSprite(this, kPanel, centred(designAt), factorMin * scale, kPanelOverTheDish);
    for (std::size_t i = 0; i < kTiles; ++i)
        panel.tiles[i] = addSprite(panel.panel, kFreshTile, kTileSpots[i]);
}

void Eat_FoodScreen::slidePanelIn(const TilePanel& panel, Vec2 designAt, Step tiles) {
    panel.panel->runAction(kit::sequence({kit::show(), kit::moveTo(kPanelSlide, centred(designAt)),
                                          kit::call([this, tiles] { waitFor(tiles); })}));
}

std::optional<std::size_t> Eat_FoodScreen::tappedTile(const TilePanel& panel) const {
    const Vec2 at = pointIn(panel.panel);
    for (std::size_t i = 0; i < kTiles; ++i)
        if (!panel.used[i] && panel.tiles[i]->getBoundingBox().containsPoint(at)) return i;
    return std::nullopt;
}

void Eat_FoodScreen::pickTile(TilePanel& panel, std::size_t tile) {
    hideTheHand();
    setTouchEnabled(false);
    awaitGesture(kit::Gesture::none());
    panel.tiles[tile]->setTexture(kUsedTile);
    playSound("10 - tools selcet.mp3");
    panel.used[tile] = true;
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

std::optional<std::size_t> Eat_FoodScreen::firstFreshTile(const TilePanel& panel) {
    for (std::size_t i = 0; i < kTiles; ++i)
        if (!panel.used[i]) return i;
    return std::nullopt;
}

void Eat_FoodScreen::awaitFreshTile(const TilePanel& panel) {
    const auto tile = firstFreshTile(panel);
    awaitGesture(tile ? kit::Gesture::tap(panel.tiles[*tile]) : kit::Gesture::none());
}
