/*
 * Switches scenes through the Director in two ways. Open takes a registry row, builds its layer
 * and pushes it in a fresh scene, so the scene beneath stays on the stack; ReplaceOrRun swaps the
 * top scene for one its caller builds. Both purge the texture cache before building, so the cache
 * is emptied even when the build then fails.
 */
#include "app/SceneManager.h"

#include <string>

#include "app/InterfaceJNI.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"

void SceneManager::Open(SceneId id) {
    const SceneRow& row = sceneRow(id);
    eng::Director& director = eng::Director::instance();
    // The new scene loads its own pictures.
    director.textureCache().purgeAll();
    eng::Layer* layer = row.create();
    // Checked before a scene is made or pushed, so a failed create leaves the stack as it was.
    if (!layer) {
        eng::log::warn(std::string("could not build the scene ") + row.className +
                       "; staying here");
        return;
    }
    eng::Scene* scene = eng::Scene::create();
    scene->addChild(layer);
    director.pushScene(scene);
}

void SceneManager::OnCollectToolScreen() {
    Open(SceneId::CollectTools);
}
void SceneManager::OnMatchAndShadow() {
    Open(SceneId::MatchShadow);
}
void SceneManager::OnVegCuttingScreen() {
    Open(SceneId::VegCutting);
}
void SceneManager::OnFruitCuttingScreen() {
    Open(SceneId::FruitCutting);
}
void SceneManager::OnEat_FoodScreen() {
    Open(SceneId::FoodMaker);
}
void SceneManager::OnEat_FoodScreenBaby() {
    Open(SceneId::Baby);
}
void SceneManager::OnFruit_TapingGame() {
    Open(SceneId::FruitTapping);
}
void SceneManager::OnFridgeCleaning() {
    Open(SceneId::Fridge);
}
void SceneManager::OnKitchenCleaning() {
    Open(SceneId::Kitchen);
}
void SceneManager::OnDrawing_Screen() {
    Open(SceneId::Drawing);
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
    // An empty stack has no scene to replace, so the first one has to be run instead.
    if (director.getStackDepth() > 0)
        director.replaceScene(scene);
    else
        director.runWithScene(scene);
}
