#pragma once

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>

#include "engine/base/Ref.h"
#include "engine/nodes/Scene.h"
#include "host/InputQueue.h"
#include "host/autoplay/Solver.h"
#include "scenes/common/SceneKit.h"

namespace autoplay {

// Plays the game by real touches: each scene that becomes the running one
// gets its registered solver, whose gestures go into the input queue the
// frame loop delivers. It follows the hand-offs from scene to scene and stops
// when a scene has no solver, or when a solver is done and no next scene
// comes. One line per scene reached goes to `out`.
class Player {
public:
    // Seconds a finished scene may take to hand over to the next one.
    static constexpr double kHandOffWait = 20.0;

    // The scene running now is where the player starts from, not a scene it
    // reached.
    Player(InputQueue& input, double frameSeconds, std::ostream& out);

    // Once per frame, before the queued input is delivered.
    void update(double now);
    bool finished() const { return finished_; }

private:
    class QueuedFinger : public Finger {
    public:
        QueuedFinger(InputQueue& input, double frameSeconds)
            : input_(input), frame_(frameSeconds) {}
        void startAt(double now) { cursor_ = std::max(cursor_, now); }
        bool idleAt(double now) const { return now + frame_ / 2 >= cursor_; }
        void tap(eng::Vec2 view) override;
        void drag(const std::vector<eng::Vec2>& path) override;
        void wait(double seconds) override { cursor_ += seconds; }

    private:
        void add(InputEvent::Kind kind, eng::Vec2 view);
        InputQueue& input_;
        double frame_;
        double cursor_ = 0;  // when the next gesture may start
    };

    void enter(eng::Scene* scene, double now);
    void stop(const std::string& why);

    QueuedFinger finger_;
    std::ostream& out_;
    eng::RefPtr<eng::Scene> scene_;
    eng::RefPtr<kit::SceneKit> layer_;
    std::string sceneName_;
    std::unique_ptr<SceneSolver> solver_;
    double solvedAt_ = 0;
    bool finished_ = false;
};

}  // namespace autoplay
