#include "host/StartScene.h"

#include <algorithm>
#include <array>

#include "app/GameState.h"
#include "app/SceneManager.h"
#include "scenes/menus/LevelScreen.h"

namespace {

struct StartScene {
    const char* name;
    int scrollIndex;  // where the level list scrolls back to afterwards
    void (*open)();
};

// In story order; level list entries where the list has one.
constexpr std::array<StartScene, 10> kStartScenes{{
    {"collect-tools", 1, &SceneManager::OnCollectToolScreen},
    {"match-shadow", 1, &SceneManager::OnMatchAndShadow},
    {"veg-cutting", 1, &SceneManager::OnVegCuttingScreen},
    {"baby", 1, &SceneManager::OnEat_FoodScreenBaby},
    {"fruit-tapping", 1, &SceneManager::OnFruit_TapingGame},
    {"fruit-cutting", 1, &SceneManager::OnFruitCuttingScreen},
    {"food-maker", 1, &SceneManager::OnEat_FoodScreen},
    {"fridge", 1, &SceneManager::OnFridgeCleaning},
    {"kitchen", 1, &SceneManager::OnKitchenCleaning},
    {"drawing", 2, &SceneManager::OnDrawing_Screen},
}};

const StartScene* find(const std::string& name) {
    const auto it = std::find_if(kStartScenes.begin(), kStartScenes.end(),
                                 [&](const StartScene& scene) { return name == scene.name; });
    return it == kStartScenes.end() ? nullptr : &*it;
}

}  // namespace

std::vector<std::string> startSceneNames() {
    std::vector<std::string> names;
    for (const StartScene& scene : kStartScenes) names.emplace_back(scene.name);
    return names;
}

bool isStartSceneName(const std::string& name) {
    return find(name) != nullptr;
}

void openLevelListFor(const std::string& name, std::optional<int> levelIndex,
                      std::optional<int> foodIndex) {
    const StartScene* scene = find(name);
    if (!scene) return;
    SceneManager::ReplaceOrRun(&LevelScreen::createScene);
    Scroll_Index_Level = scene->scrollIndex;
    if (levelIndex) Level_Index = *levelIndex;
    if (foodIndex) Food_Index = *foodIndex;
}

void openStartScene(const std::string& name) {
    if (const StartScene* scene = find(name)) scene->open();
}
