/*
 * Called after each frame, watches for a change of running scene and saves one numbered picture of
 * each scene that stays long enough. With framesToWait_ at 60, a scene first seen at frame 100 is
 * shot at frame 160.
 */
#include "host/SceneShots.h"

#include <cstdio>
#include <filesystem>

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/platform/Platform.h"
#include "scenes/common/SceneNames.h"

void SceneShots::afterFrame() {
    const eng::Director& director = eng::Director::instance();
    eng::Scene* running = director.getRunningScene();
    if (running != scene_.get()) {
        scene_ = running;
        startFrame_ = director.getFrameCount();
        taken_ = false;
    }
    if (!scene_ || taken_ || director.getFrameCount() - startFrame_ < framesToWait_) return;
    // Set before saving, so a failed save is logged once and not retried every frame.
    taken_ = true;
    std::string name = kit::sceneLayerName(scene_.get());
    char number[16];
    std::snprintf(number, sizeof number, "%02d-", ++count_);
    const std::string file = number + (name.empty() ? "scene" : name);
    // assets: ignore (a screenshot the host writes)
    const std::string path = (std::filesystem::path(folder_) / (file + ".png")).string();
    if (!view_.saveScreenshot(path)) eng::log::warn("could not save the screenshot " + path);
}
