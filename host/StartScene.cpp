/*
 * Turns command-line scene names into calls on the scene manager and prints the registry as a
 * table. Names are looked up with findStartScene(), and an unknown one makes both opening
 * functions do nothing. openLevelListFor() has to run first, since it sets the shared indexes that
 * the scene opened later by openStartScene() reads.
 */
#include "host/StartScene.h"

#include <algorithm>

#include "app/GameState.h"
#include "app/SceneManager.h"
#include "app/SceneRegistry.h"
#include "scenes/menus/LevelScreen.h"

namespace {

std::string numberOrDash(std::optional<int32_t> number) {
    return number ? std::to_string(*number) : "-";
}

// The level-list picture that opens the scene with the dish, or "-".
std::string thumbnailOf(const SceneRow& scene, std::optional<int32_t> dishCode) {
    const auto entry = std::find_if(
        scene.levelList.begin(), scene.levelList.end(),
        [&](const LevelListEntry& candidate) { return candidate.dishCode == dishCode; });
    return entry == scene.levelList.end() ? "-" : entry->thumbnail;
}

std::string sceneLine(const SceneRow& scene, std::optional<int32_t> dishCode) {
    // A scene takes its dish code through one index at most, so the other column gets a dash: code
    // 5 in a scene that uses DishIndex::Food prints "-" for the level and "5" for the food.
    const auto codeFor = [&](DishIndex index) {
        return scene.dishIndex == index ? dishCode : std::nullopt;
    };
    return std::string(scene.startName) + "\t" + scene.className + "\t" +
           numberOrDash(codeFor(DishIndex::Level)) + "\t" + numberOrDash(codeFor(DishIndex::Food)) +
           "\t" + std::to_string(scene.scrollIndex) + "\t" + thumbnailOf(scene, dishCode) + "\n";
}

}  // namespace

std::vector<std::string> startSceneNames() {
    std::vector<std::string> names;
    for (const SceneRow& scene : sceneRegistry()) names.emplace_back(scene.startName);
    return names;
}

bool isStartSceneName(const std::string& name) {
    return findStartScene(name) != nullptr;
}

void openLevelListFor(const std::string& name, std::optional<int> levelIndex,
                      std::optional<int> foodIndex) {
    const SceneRow* scene = findStartScene(name);
    if (!scene) return;
    SceneManager::ReplaceOrRun(&LevelScreen::createScene);
    // As a finger coming down on the scene's entry would.
    prefetchOpeningPictures(scene->id);
    Scroll_Index_Level = scene->scrollIndex;
    // An index that was not given keeps the value it already has.
    if (levelIndex) Level_Index = *levelIndex;
    if (foodIndex) Food_Index = *foodIndex;
}

void openStartScene(const std::string& name) {
    if (const SceneRow* scene = findStartScene(name)) SceneManager::Open(scene->id);
}

std::string sceneListText() {
    std::string text = "# start\tclass\tlevel-index\tfood-index\tscroll-index\tthumbnail\n";
    for (const SceneRow& scene : sceneRegistry()) {
        // A scene without dishes still gets one line, with dashes for both indexes; one with three
        // dishes gets three lines that differ only in code and thumbnail.
        if (scene.dishes.empty()) text += sceneLine(scene, std::nullopt);
        for (const Dish& dish : scene.dishes) text += sceneLine(scene, dish.code);
    }
    return text;
}
