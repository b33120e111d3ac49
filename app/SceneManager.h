#pragma once

#include <functional>

#include "app/SceneRegistry.h"
#include "engine/nodes/Scene.h"

// The one way a play scene asks for another: purge the texture cache, build
// the target layer, wrap it in a new scene and push it. A layer that cannot be
// built is not pushed; the player stays where they are.
class SceneManager : public eng::Layer {
public:
    // Opens the registry's scene `id` that way.
    static void Open(SceneId id);

    // The story's fixed interface: each opens one scene of the registry.
    static void OnCollectToolScreen();
    static void OnMatchAndShadow();
    static void OnVegCuttingScreen();
    static void OnFruitCuttingScreen();
    static void OnEat_FoodScreen();
    static void OnEat_FoodScreenBaby();
    static void OnFruit_TapingGame();
    static void OnFridgeCleaning();
    static void OnKitchenCleaning();
    static void OnDrawing_Screen();
    // Asks the host to go back; the host answers through myCppFunction.
    static void OnGoBack();

    // The menus' own switch: purge, build, then replace the running scene or
    // run the new one when none runs.
    static void ReplaceOrRun(const std::function<eng::Scene*()>& createScene);
};
