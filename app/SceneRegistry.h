#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Types.h"
#include "engine/render/TextureCache.h"

namespace eng {
class Layer;
}

// The play scenes, in story order: the keys of the registry and the story.
enum class SceneId : std::uint8_t {
    CollectTools,
    MatchShadow,
    VegCutting,
    Baby,
    FruitTapping,
    FruitCutting,
    FoodMaker,
    Fridge,
    Kitchen,
    Drawing,
};

// The shared integer that picks a scene's dish, for a scene with several.
enum class DishIndex { None, Level, Food };

// A value of that integer that picks a dish, and the dish's name.
struct Dish {
    int32_t code;
    const char* name;
};

// A picture button of the level list: it opens the scene, with the dish code
// when given.
struct LevelListEntry {
    std::optional<int32_t> dishCode;
    const char* thumbnail;
};

// What the storm test plays: the scene with a dish code (none: as the
// launch left the integers) at each window shape, and whether the player
// must still reach the scene's hand-off afterwards.
struct StormCase {
    std::optional<int32_t> dishCode;
    bool handsOver;
    std::span<const eng::Size> shapes;
};

// One row per scene: everything the game, the program and the tests know of it.
struct SceneRow {
    SceneId id;
    const char* className;  // as traces and the autoplay player name the scene
    eng::Layer* (*create)();
    const char* startName;  // `kitchen --start NAME`
    int32_t scrollIndex;    // where the level list scrolls back to after the scene
    DishIndex dishIndex;
    std::span<const Dish> dishes;
    std::span<const LevelListEntry> levelList;  // in the list's order
    std::span<const StormCase> storm;
    // The big pictures the scene shows first, worth decoding before it
    // opens; null where none is worth it.
    std::vector<std::string> (*openingPictures)() = nullptr;
};

// Every scene, in story order.
std::span<const SceneRow> sceneRegistry();
const SceneRow& sceneRow(SceneId id);
// Null when no scene has that start name.
const SceneRow* findStartScene(std::string_view startName);
// Starts decoding the scene's opening pictures (see SceneRow), for a scene
// about to open, up to `mostBytes` of pixels.
void prefetchOpeningPictures(SceneId id,
                             std::size_t mostBytes = eng::TextureCache::kMostPrefetchedBytes);

// The value of the scene's dish integer as the story integers stand now; none
// for a scene with one dish.
std::optional<int32_t> currentDish(const SceneRow& scene);
// Sets the scene's dish integer to `code` (a scene with one dish has none).
void chooseDish(const SceneRow& scene, int32_t code);
