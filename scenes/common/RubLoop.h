#pragma once

#include <string>
#include <utility>

#include "scenes/common/SceneKit.h"

namespace kit {

// The endless scrubbing sound of one rubbing stroke: started on the first
// counted move, stopped by its own id when the spot is gone or the finger
// lifts, so it never plays twice at once and never cuts another sound. A
// stroke asks for it once: where no sound can play (no audio device), the
// moves after the first do not ask again.
class RubLoop {
public:
    explicit RubLoop(std::string file) : file_(std::move(file)) {}

    void start(SceneKit& scene) {
        if (started_) return;
        started_ = true;
        id_ = scene.playLoop(file_);
    }
    void stop(SceneKit& scene) {
        if (id_ != 0) scene.stopLoop(id_);
        id_ = 0;
        started_ = false;
    }
    bool playing() const { return id_ != 0; }
    unsigned id() const { return id_; }

private:
    std::string file_;
    unsigned id_ = 0;
    bool started_ = false;
};

}  // namespace kit
