#include "app/SceneManager.h"

#include <utility>

#include "app/InterfaceJNI.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "scenes/cleaning/FridgeCleaning.h"
#include "scenes/cleaning/KitchenCleaning.h"
#include "scenes/common/SceneNames.h"
#include "scenes/common/StandInScene.h"
#include "scenes/cooking/Eat_FoodScreen.h"
#include "scenes/cooking/FruitCuttingScreen.h"
#include "scenes/cooking/VegCuttingScreen.h"
#include "scenes/feeding/Eat_FoodScreenBaby.h"
#include "scenes/play/Drawing_Screen.h"
#include "scenes/play/Fruit_TapingGame.h"
#include "scenes/sorting/CollectToolScreen.h"
#include "scenes/sorting/MatchAndShadow.h"

namespace {

// Wraps a freshly built layer in a new scene and pushes it. A layer that could
// not be built leaves the stack as it is.
void pushNewScene(eng::Layer* layer, const std::string& what) {
    if (!layer) {
        eng::log::warn("could not build the scene " + what + "; staying here");
        return;
    }
    eng::Scene* scene = eng::Scene::create();
    scene->addChild(layer);
    eng::Director::instance().pushScene(scene);
}

// The switch every operation makes: purge the cache so the new scene loads
// its own pictures, then build the layer of type T and push it.
template <class T, class... Args>
void pushLayer(Args&&... args) {
    eng::Director::instance().textureCache().purgeAll();
    pushNewScene(T::create(std::forward<Args>(args)...), readableTypeName(typeid(T)));
}

}  // namespace

void SceneManager::OnCollectToolScreen() {
    pushLayer<CollectToolScreen>();
}
void SceneManager::OnMatchAndShadow() {
    pushLayer<MatchAndShadow>();
}
void SceneManager::OnVegCuttingScreen() {
    pushLayer<VegCuttingScreen>();
}
void SceneManager::OnFruitCuttingScreen() {
    pushLayer<FruitCuttingScreen>();
}
void SceneManager::OnEat_FoodScreen() {
    pushLayer<Eat_FoodScreen>();
}
void SceneManager::OnEat_FoodScreenBaby() {
    pushLayer<Eat_FoodScreenBaby>();
}
void SceneManager::OnFruit_TapingGame() {
    pushLayer<Fruit_TapingGame>();
}
void SceneManager::OnFridgeCleaning() {
    pushLayer<FridgeCleaning>();
}
void SceneManager::OnKitchenCleaning() {
    pushLayer<KitchenCleaning>();
}
void SceneManager::OnDrawing_Screen() {
    pushLayer<Drawing_Screen>();
}

void SceneManager::OnGoBack() {
    InterfaceJNI::GoBack();
}

void SceneManager::ReplaceOrRun(const std::function<eng::Scene*()>& createScene) {
    eng::Director& director = eng::Director::instance();
    director.textureCache().purgeAll();
    eng::Scene* scene = createScene();
    if (!scene) {
        eng::log::warn("could not build the next scene; staying here");
        return;
    }
    if (director.getStackDepth() > 0)
        director.replaceScene(scene);
    else
        director.runWithScene(scene);
}
