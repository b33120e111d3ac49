#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "app/DataFolder.h"
#include "engine/director/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/VirtualMachine.h"
#include "scenes/common/SceneNames.h"
#include "tests/support/HeadlessApp.h"
#include "tests/support/RecordingVirtualMachine.h"
#include "tests/support/TempFolder.h"

#ifndef KITCHEN_TEST_ASSET_DIR
#error "game tests need KITCHEN_TEST_ASSET_DIR (the built asset folder)"
#endif

namespace testing_support {

// A headless game: the built pictures (so hit boxes have their real sizes),
// a recording audio player, in-memory settings, a recording host and a data
// folder of its own, so nothing a scene saves lands in the user's folder.
class GameHarness : public HeadlessApp {
public:
    explicit GameHarness(eng::Size window = {640, 1136}) : HeadlessApp(window) {
        director().textureCache().setSearchPaths({KITCHEN_TEST_ASSET_DIR});
        eng::setVirtualMachine(&host_);
        SetWritableFolder(data_.path().string());
    }
    ~GameHarness() {
        director().reset();
        eng::setVirtualMachine(nullptr);
    }

    // Host static methods called so far, by name.
    const std::vector<std::string>& hostCalls() const { return host_.calls; }
    RecordingVirtualMachine& host() { return host_; }
    // How often the host was asked `call` (GoBack, ...) so far.
    int hostCallCount(const std::string& call) const {
        return static_cast<int>(std::count(host_.calls.begin(), host_.calls.end(), call));
    }
    // How often the effect `file` was played so far.
    int timesPlayed(const std::string& file) {
        const std::vector<std::string> effects = audio().effectsPlayed();
        return static_cast<int>(std::count(effects.begin(), effects.end(), file));
    }
    // The layer name of the scene on top of the stack.
    std::string topLayerName() {
        return kit::sceneLayerName(director().getSceneAt(stackDepth() - 1));
    }

    // Runs `root` as the first scene, then pushes `top` as a scene switch
    // would, and steps one frame so `top` is running.
    void start(eng::Scene* root, eng::Scene* top = nullptr) {
        // `top` was made before the first frame, whose end would release it.
        const eng::RefPtr<eng::Scene> keepTop(top);
        director().runWithScene(root);
        stepFrames(1);
        if (top) {
            director().pushScene(top);
            stepFrames(1);
        }
    }
    // The first child of the running scene as a layer of type T, or null.
    template <class T>
    T* runningLayer() {
        eng::Scene* scene = runningScene();
        if (!scene || scene->getChildren().empty()) return nullptr;
        return dynamic_cast<T*>(scene->getChildren().front());
    }

private:
    RecordingVirtualMachine host_;
    TempFolder data_;
};

}  // namespace testing_support
