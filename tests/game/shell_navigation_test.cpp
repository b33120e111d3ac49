/*
 * Drives scene changes through SceneManager and checks the stack after each one. Opening pushes a
 * scene, ReplaceOrRun swaps the top one or runs the first, and going back merely asks the host,
 * which later unwinds the stack through the exported native function. The stack depth changes at
 * once but the running scene only with the next frame, so tests step a frame before they ask what
 * is running.
 */
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/InterfaceJNI.h"
#include "app/NativeEntry.h"
#include "app/SceneManager.h"
#include "app/SceneRegistry.h"
#include "engine/render/Texture.h"
#include "scenes/common/SceneNames.h"
#include "scenes/common/StandInScene.h"
#include "tests/support/GameHarness.h"
#include "tests/support/WarningLog.h"

namespace {

class Navigation : public ::testing::Test {
protected:
    void SetUp() override {
        game.start(kit::StandIn::createScene("LevelScreen"));
        // Starting a scene already calls the host, to show its banner, and a test should see only
        // its own calls.
        game.host().calls.clear();
    }
    std::string topName() {
        // Reads the top of the stack and not the running scene, so it is right even before a frame
        // has run. The stack must not be empty.
        return kit::sceneLayerName(game.director().getSceneAt(game.stackDepth() - 1));
    }
    testing_support::GameHarness game;
};

// Every scene of the registry, opened by its id: the layer pushed is the
// registry's class.
TEST_F(Navigation, EveryOperationPurgesTheCacheAndPushesItsSceneOnTop) {
    for (const SceneRow& target : sceneRegistry()) {
        eng::RefPtr<eng::Texture> cached =
            eng::Texture::createWithImage({1, 1, {0, 0, 0, 0}}, "left-over");
        game.director().textureCache().add("left-over", cached.get());
        // Counted after the cache has taken its share. The test's own reference keeps the texture
        // alive through the purge, so a count lower by one shows that the cache let go.
        const int heldByCache = cached->referenceCount();
        const std::size_t depth = game.stackDepth();
        eng::Scene* below = game.director().getSceneAt(depth - 1);

        SceneManager::Open(target.id);
        EXPECT_EQ(cached->referenceCount(), heldByCache - 1)
            << target.className << ": cache not purged";
        ASSERT_EQ(game.stackDepth(), depth + 1) << target.className;
        EXPECT_EQ(game.director().getSceneAt(depth - 1), below);
        // Also needed for the next round: a second open before a frame has run is ignored. Nothing
        // is popped, so the stack grows by one for each row.
        game.stepFrames(1);
        EXPECT_EQ(kit::sceneLayerName(game.runningScene()), target.className);
    }
}

TEST_F(Navigation, TwoOperationsBeforeAFrameOpenOnlyTheFirst) {
    SceneManager::OnFridgeCleaning();
    SceneManager::OnKitchenCleaning();
    EXPECT_EQ(game.stackDepth(), 2u);
    game.stepFrames(1);
    EXPECT_EQ(kit::sceneLayerName(game.runningScene()), "FridgeCleaning");
}

TEST_F(Navigation, ReplaceOrRunReplacesTheTopSceneAndKeepsTheDepth) {
    SceneManager::OnCollectToolScreen();
    game.stepFrames(1);
    // The depth was already 2, so a push would give 3 and a replaced root would change the scene
    // at index 0.
    SceneManager::ReplaceOrRun([] { return kit::StandIn::createScene("MainMenu"); });
    EXPECT_EQ(game.stackDepth(), 2u);
    EXPECT_EQ(topName(), "MainMenu");
    EXPECT_EQ(kit::sceneLayerName(game.director().getSceneAt(0)), "LevelScreen");
}

TEST(ReplaceOrRun, RunsTheSceneWhenNoneRunsAndIgnoresAMissingOne) {
    testing_support::GameHarness game;
    const testing_support::WarningLog log;
    // A maker that returns null leaves the stack empty and logs one warning instead of running
    // nothing.
    SceneManager::ReplaceOrRun([]() -> eng::Scene* { return nullptr; });
    EXPECT_EQ(game.stackDepth(), 0u);
    EXPECT_EQ(log.lines.size(), 1u);
    SceneManager::ReplaceOrRun([] { return kit::StandIn::createScene("MainMenu"); });
    EXPECT_EQ(game.stackDepth(), 1u);
    game.stepFrames(1);
    EXPECT_EQ(kit::sceneLayerName(game.runningScene()), "MainMenu");
}

// A layer whose creation fails, as when its pictures are missing.
class FailingLayer : public kit::SceneKit {
public:
    static FailingLayer* create() { return createLayer<FailingLayer>(); }
    bool build() override { return false; }
};

// A menu layer that fails yields no scene, so it neither replaces the
// running scene with an empty one nor runs one.
TEST(ReplaceOrRun, RefusesASceneWhoseLayerFailed) {
    testing_support::GameHarness game;
    const testing_support::WarningLog log;
    SceneManager::ReplaceOrRun(&kit::SceneKit::createSceneWith<FailingLayer>);
    EXPECT_EQ(game.stackDepth(), 0u) << "ran an empty scene";
    SceneManager::ReplaceOrRun([] { return kit::StandIn::createScene("MainMenu"); });
    game.stepFrames(1);
    // Tried again with a scene running, since replacing takes another path than running the first
    // one.
    SceneManager::ReplaceOrRun(&kit::SceneKit::createSceneWith<FailingLayer>);
    game.stepFrames(1);
    EXPECT_EQ(game.stackDepth(), 1u);
    EXPECT_EQ(kit::sceneLayerName(game.runningScene()), "MainMenu") << "replaced by an empty scene";
    // One warning for each of the two refusals; the good scene between them adds none.
    EXPECT_EQ(log.lines.size(), 2u);
}

TEST_F(Navigation, GoingBackOnlyAsksTheHostUntilItCallsMyCppFunction) {
    SceneManager::OnCollectToolScreen();
    game.stepFrames(1);
    SceneManager::OnMatchAndShadow();
    game.stepFrames(1);
    eng::Scene* root = game.director().getSceneAt(0);
    game.host().calls.clear();

    SceneManager::OnGoBack();
    EXPECT_EQ(game.hostCalls(), std::vector<std::string>{"GoBack"});
    // Stepping frames shows that the request alone pops nothing, even later.
    game.stepFrames(2);
    EXPECT_EQ(game.stackDepth(), 3u);
    EXPECT_EQ(topName(), "MatchAndShadow");

    // The host's answer drops both upper scenes in one go, from a depth of 3 to 1, and the root is
    // the same object as before.
    Java_org_kitchenfun_game_AppActivity_myCppFunction(nullptr, nullptr);
    EXPECT_EQ(game.stackDepth(), 1u);
    game.stepFrames(1);
    EXPECT_EQ(game.runningScene(), root);
}

TEST_F(Navigation, AStandInIsAPlaySceneWithABackButtonAndBackKey) {
    game.director().pushScene(kit::StandIn::createScene("NotWrittenYet"));
    game.stepFrames(1);
    EXPECT_EQ(kit::sceneLayerName(game.runningScene()), "NotWrittenYet");
    EXPECT_EQ(game.hostCalls(), std::vector<std::string>{"BannerShow_Header"});
    auto* standIn = game.runningLayer<kit::StandIn>();
    ASSERT_NE(standIn, nullptr);
    ASSERT_NE(standIn->backButton, nullptr);

    game.host().calls.clear();
    // The button's place in the layer has to be turned into window coordinates before it can be
    // tapped.
    game.tap(game.viewOf(standIn->backButton));
    EXPECT_EQ(game.hostCalls(), std::vector<std::string>{"GoBack"});
    EXPECT_EQ(game.audio().effectsPlayed(), std::vector<std::string>{"MenuOpen.mp3"});
    game.pressBack();
    EXPECT_EQ(game.hostCalls(), (std::vector<std::string>{"GoBack", "GoBack"}));
}

// The host activity's platform binds the native method by its mangled name:
// "Java_" + class path with '/' as '_' + "_myCppFunction".
TEST(NativeEntry, MyCppFunctionIsExportedUnderTheHostActivitysMangledName) {
    // The class path org/kitchenfun/game/AppActivity gives
    // Java_org_kitchenfun_game_AppActivity_myCppFunction. Swapping the slashes is enough as long
    // as no name in the path holds an underscore, which JNI would write as _1.
    std::string symbol = std::string("Java_") + AppActivityClassName + "_myCppFunction";
    std::replace(symbol.begin(), symbol.end(), '/', '_');
    // Looks the name up among the symbols the running process exports, and gives null if the
    // function is renamed or hidden.
    void* found = dlsym(RTLD_DEFAULT, symbol.c_str());
    EXPECT_EQ(found, reinterpret_cast<void*>(&Java_org_kitchenfun_game_AppActivity_myCppFunction))
        << symbol;
}

}  // namespace
