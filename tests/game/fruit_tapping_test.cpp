#include <gtest/gtest.h>

#include "app/SceneManager.h"
#include "tests/game/PlaySceneContract.h"

KITCHEN_PLAY_SCENE_CONTRACT(
    FruitTapping, [] { SceneManager::OnFruit_TapingGame(); }, 40);
