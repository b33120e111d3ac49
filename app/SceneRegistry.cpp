/*
 * Holds the compile-time table of play scenes and hands out its rows by id, by start name or as a
 * whole. The rows' dishes, level list buttons and storm cases are spans over the constexpr arrays
 * above the table, so they stay valid for the whole run. A row also names the story integer that
 * picks its dish, and currentDish and chooseDish read and write that global through it.
 */
#include "app/SceneRegistry.h"

#include <algorithm>
#include <iterator>

#include "app/GameState.h"
#include "engine/director/Director.h"
#include "engine/render/TextureCache.h"
#include "scenes/cleaning/FridgeCleaning.h"
#include "scenes/cleaning/KitchenCleaning.h"
#include "scenes/cooking/Eat_FoodScreen.h"
#include "scenes/cooking/FruitCuttingScreen.h"
#include "scenes/cooking/VegCuttingScreen.h"
#include "scenes/feeding/Eat_FoodScreenBaby.h"
#include "scenes/play/Drawing_Screen.h"
#include "scenes/play/Fruit_TapingGame.h"
#include "scenes/sorting/CollectToolScreen.h"
#include "scenes/sorting/MatchAndShadow.h"

namespace {

// Wraps T::create so that its result converts to eng::Layer* and each scene class fits the one
// function pointer type in SceneRow.
template <class T>
eng::Layer* makeLayer() {
    return T::create();
}

// The design size, a tablet and a tall phone.
constexpr eng::Size kStormShapes[] = {{640, 1136}, {1536, 2048}, {1080, 2400}};

// Shared by the one-dish scenes that have a hand-off.
constexpr StormCase kPlaysOn[] = {{{}, true, kStormShapes}};
// The drawing phone has no hand-off.
constexpr StormCase kPlaysForever[] = {{{}, false, kStormShapes}};

// These codes are values of Food_Index and do not match the food maker's: 2 is the juice here but
// the pizza there.
constexpr Dish kBabyDishes[] = {{1, "soup"},  {2, "juice"}, {3, "hot dog and omelette"},
                                {4, "pizza"}, {5, "toast"}, {100, "burger"}};
// Every dish, then a code that picks none: the baby only waits.
constexpr StormCase kBabyStorm[] = {
    {1, true, kStormShapes},  {2, true, kStormShapes}, {3, true, kStormShapes},
    {4, true, kStormShapes},  {5, true, kStormShapes}, {100, true, kStormShapes},
    {0, false, kStormShapes},
};

constexpr Dish kFoodMakerDishes[] = {
    {1, "burger"}, {2, "pizza"}, {3, "hot dog"}, {4, "toast"}, {5, "omelette"}};
// Every dish, then a code that picks none: an empty kitchen.
constexpr StormCase kFoodMakerStorm[] = {
    {1, true, kStormShapes}, {2, true, kStormShapes}, {3, true, kStormShapes},
    {4, true, kStormShapes}, {5, true, kStormShapes}, {0, false, kStormShapes},
};

constexpr LevelListEntry kCollectToolsEntry[] = {{{}, "Level_Thumb_1.png"}};
constexpr LevelListEntry kMatchShadowEntry[] = {{{}, "Level_Thumb_2.png"}};
constexpr LevelListEntry kVegCuttingEntry[] = {{{}, "Level_Thumb_3.png"}};
constexpr LevelListEntry kFruitCuttingEntry[] = {{{}, "Level_Thumb_4.png"}};
// The order is that of the buttons, not of the codes: Level_Thumb_5 opens dish 3, the hot dog, and
// Level_Thumb_8 opens dish 1, the burger. Code 5, the omelette, has no button.
constexpr LevelListEntry kFoodMakerEntries[] = {
    {3, "Level_Thumb_5.png"},
    {2, "Level_Thumb_6.png"},
    {4, "Level_Thumb_7.png"},
    {1, "Level_Thumb_8.png"},
};
constexpr LevelListEntry kFridgeEntry[] = {{{}, "Level_Thumb_9.png"}};
constexpr LevelListEntry kKitchenEntry[] = {{{}, "Level_Thumb_10.png"}};
constexpr LevelListEntry kDrawingEntry[] = {{{}, "Level_Thumb_11.png"}};

// Values are given by position, so they must follow the field order of SceneRow. Rows that stop at
// the storm cases get a null openingPictures. Baby and FruitTapping have an empty level list and
// so add no button to it.
constexpr SceneRow kScenes[] = {
    {SceneId::CollectTools,
     "CollectToolScreen",
     &makeLayer<CollectToolScreen>,
     "collect-tools",
     1,
     DishIndex::None,
     {},
     kCollectToolsEntry,
     kPlaysOn},
    {SceneId::MatchShadow,
     "MatchAndShadow",
     &makeLayer<MatchAndShadow>,
     "match-shadow",
     1,
     DishIndex::None,
     {},
     kMatchShadowEntry,
     kPlaysOn},
    {SceneId::VegCutting,
     "VegCuttingScreen",
     &makeLayer<VegCuttingScreen>,
     "veg-cutting",
     1,
     DishIndex::None,
     {},
     kVegCuttingEntry,
     kPlaysOn},
    {SceneId::Baby,
     "Eat_FoodScreenBaby",
     &makeLayer<Eat_FoodScreenBaby>,
     "baby",
     1,
     DishIndex::Food,
     kBabyDishes,
     {},
     kBabyStorm},
    {SceneId::FruitTapping,
     "Fruit_TapingGame",
     &makeLayer<Fruit_TapingGame>,
     "fruit-tapping",
     1,
     DishIndex::None,
     {},
     {},
     kPlaysOn},
    {SceneId::FruitCutting,
     "FruitCuttingScreen",
     &makeLayer<FruitCuttingScreen>,
     "fruit-cutting",
     1,
     DishIndex::None,
     {},
     kFruitCuttingEntry,
     kPlaysOn},
    {SceneId::FoodMaker, "Eat_FoodScreen", &makeLayer<Eat_FoodScreen>, "food-maker", 1,
     DishIndex::Level, kFoodMakerDishes, kFoodMakerEntries, kFoodMakerStorm},
    {SceneId::Fridge,
     "FridgeCleaning",
     &makeLayer<FridgeCleaning>,
     "fridge",
     1,
     DishIndex::None,
     {},
     kFridgeEntry,
     kPlaysOn},
    {SceneId::Kitchen,
     "KitchenCleaning",
     &makeLayer<KitchenCleaning>,
     "kitchen",
     1,
     DishIndex::None,
     {},
     kKitchenEntry,
     kPlaysOn},
    {SceneId::Drawing,
     "Drawing_Screen",
     &makeLayer<Drawing_Screen>,
     "drawing",
     2,
     DishIndex::None,
     {},
     kDrawingEntry,
     kPlaysForever,
     &Drawing_Screen::openingPictures},
};

// A row per id, in SceneId order, so an id is its row's index.
constexpr bool oneRowPerIdInOrder() {
    // Drawing has the value 9, so the table needs ten rows. Without this test, a table short of
    // its last rows would pass the loop below. An id placed after Drawing has to be named here
    // instead.
    if (std::size(kScenes) != static_cast<std::size_t>(SceneId::Drawing) + 1) return false;
    for (std::size_t i = 0; i < std::size(kScenes); ++i)
        if (static_cast<std::size_t>(kScenes[i].id) != i) return false;
    return true;
}
static_assert(oneRowPerIdInOrder(), "the rows follow SceneId, whose last id is Drawing");

// The one mapping from a row's DishIndex to the global behind it, shared by currentDish and
// chooseDish. Null means that the scene has no dish integer.
int32_t* dishInteger(const SceneRow& scene) {
    switch (scene.dishIndex) {
        case DishIndex::Level:
            return &Level_Index;
        case DishIndex::Food:
            return &Food_Index;
        case DishIndex::None:
            break;
    }
    return nullptr;
}

}  // namespace

std::span<const SceneRow> sceneRegistry() {
    return kScenes;
}

// There is no range check, so the id must be one of the SceneId enumerators.
const SceneRow& sceneRow(SceneId id) {
    return kScenes[static_cast<std::size_t>(id)];
}

const SceneRow* findStartScene(std::string_view startName) {
    // One side is a string_view, so == compares characters, exactly and with case, not pointers.
    const auto* it = std::find_if(std::begin(kScenes), std::end(kScenes),
                                  [&](const SceneRow& row) { return startName == row.startName; });
    // Iterators of a built-in array are plain pointers, so a match can be returned directly as the
    // row's address.
    return it == std::end(kScenes) ? nullptr : it;
}

// The picture list is built only when the row has a function for it; for other scenes the call
// does nothing.
void prefetchOpeningPictures(SceneId id, std::size_t mostBytes) {
    if (const auto pictures = sceneRow(id).openingPictures)
        eng::Director::instance().textureCache().prefetch(pictures(), mostBytes);
}

std::optional<int32_t> currentDish(const SceneRow& scene) {
    // The value is returned as it stands, even when the row lists no such dish: a Food_Index of 0
    // gives 0, not nullopt.
    if (const int32_t* integer = dishInteger(scene)) return *integer;
    return std::nullopt;
}

// The code is not compared with the row's dishes. For the food maker, code 4 sets Level_Index to 4
// and leaves Food_Index alone; for a one-dish scene nothing is written.
void chooseDish(const SceneRow& scene, int32_t code) {
    if (int32_t* integer = dishInteger(scene)) *integer = code;
}
