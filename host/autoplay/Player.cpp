/*
 * Follows the running scene and turns its solver's gestures into timed input events. Each update
 * looks for a new scene first, then asks the solver for more once the queued gestures have run
 * out, or waits for the next scene when the solver is done. Once stopped, it ignores further
 * updates.
 */
#include "host/autoplay/Player.h"

#include "engine/director/Director.h"
#include "scenes/common/SceneNames.h"
#include "scenes/common/StandInScene.h"

namespace autoplay {

// The cursor moves on one frame per event: from 2.0 with frames of 0.5 s, a tap presses at 2.0,
// lifts at 2.5 and leaves the cursor at 3.0.
void Player::QueuedFinger::add(InputEvent::Kind kind, eng::Vec2 view) {
    input_.add({cursor_, kind, view});
    cursor_ += frame_;
}

// A child's tap: down, held for a frame, up.
void Player::QueuedFinger::tap(eng::Vec2 view) {
    add(InputEvent::Kind::Down, view);
    add(InputEvent::Kind::Up, view);
}

void Player::QueuedFinger::drag(const std::vector<eng::Vec2>& path) {
    if (path.empty()) return;
    add(InputEvent::Kind::Down, path.front());
    for (std::size_t i = 1; i < path.size(); ++i) add(InputEvent::Kind::Move, path[i]);
    // The lift gets its own frame at the last point, so a path of 31 points queues 32 events.
    add(InputEvent::Kind::Up, path.back());
}

Player::Player(InputQueue& input, double frameSeconds, std::ostream& out)
    : finger_(input, frameSeconds), out_(out) {}

void Player::update(double now) {
    if (finished_) return;
    const eng::Director& director = eng::Director::instance();
    eng::Scene* running = director.getRunningScene();
    // While a switch is pending the running scene is on its way out: leave it be.
    if (!running || running != director.getSceneAt(director.getStackDepth() - 1)) return;
    if (running != scene_.get()) enter(running, now);
    if (finished_ || !scene_) return;
    if (solver_) {
        if (!finger_.idleAt(now)) return;
        finger_.startAt(now);
        // A solver may queue a gesture and still return false: the gesture plays on, and the
        // hand-off wait counts from this call.
        if (!layer_ || !solver_->play(*layer_, finger_)) {
            solver_.reset();
            solvedAt_ = now;
        }
    } else if (now - solvedAt_ > kHandOffWait) {
        stop("the story ends at " + sceneName_);
    }
}

void Player::enter(eng::Scene* scene, double now) {
    scene_ = scene;
    sceneName_ = kit::sceneLayerName(scene);
    out_ << "autoplay: frame " << eng::Director::instance().getFrameCount() << ": " << sceneName_
         << std::endl;
    layer_ = scene->getChildren().empty()
                 ? nullptr
                 : dynamic_cast<kit::SceneKit*>(scene->getChildren().front());
    solvedAt_ = now;
    if (!layer_ || dynamic_cast<kit::StandIn*>(layer_.get())) {
        stop("no solver for " + sceneName_ + " yet");
        return;
    }
    solver_ = makeSolver(*layer_);
}

void Player::stop(const std::string& why) {
    finished_ = true;
    solver_.reset();
    layer_.reset();
    out_ << "autoplay: stopped: " << why << std::endl;
}

}  // namespace autoplay
