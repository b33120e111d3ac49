#pragma once

#include <cstdint>
#include <string>

#include "engine/base/Ref.h"
#include "engine/nodes/Scene.h"

namespace eng {
class Platform;
}

// Saves a screenshot of every scene that becomes the running one, a second
// after it started (so its opening animations have settled), as
// "<folder>/NN-<layer class>.png". A scene that is gone within the second gets none.
class SceneShots {
public:
    SceneShots(std::string folder, eng::Platform& view, uint64_t framesToWait)
        : folder_(std::move(folder)), view_(view), framesToWait_(framesToWait) {}

    // After each frame is drawn.
    void afterFrame();
    // True while a scene that is running now still waits for its shot.
    bool pending() const { return scene_ && !taken_; }

private:
    std::string folder_;
    eng::Platform& view_;
    uint64_t framesToWait_;
    eng::RefPtr<eng::Scene> scene_;
    uint64_t startFrame_ = 0;
    bool taken_ = false;
    int count_ = 0;
};
