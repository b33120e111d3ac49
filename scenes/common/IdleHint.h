#pragma once

#include <cstdint>
#include <functional>

#include "engine/base/Ref.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/Sprite.h"
#include "scenes/common/Gesture.h"

namespace kit {

class SceneKit;

// Hears each time the pointing hand starts showing a gesture: which gesture,
// and whether the idle hint shows it (else a scene published it with its hand).
using HintListener = std::function<void(Gesture::Kind kind, bool idle)>;
void setHintListener(HintListener listener);
void reportHint(Gesture::Kind kind, bool idle);

// When the child has not touched the screen for kIdleSeconds while the scene
// waits for a gesture, the pointing hand shows that gesture again: it glides
// from where it is to the gesture's start and goes on showing it until the
// next touch hides it. A gesture published with a hand is shown by that hand
// and its move; one published without gets the kit's own hand, moving as the
// gesture goes. Nothing shows while a finger is down.
class IdleHint {
public:
    static constexpr double kIdleSeconds = 6;
    // The kit's own hand: the picture the scenes' hands use, over everything.
    static constexpr const char* kHandPicture = "Hand1.png";
    static constexpr int kHandZOrder = 5000;

    explicit IdleHint(SceneKit& scene) : scene_(scene) {}

    // The scene published a gesture, shown by `hand` (null: none) moving as `move`.
    void published(eng::Node* hand, const HandMove& move);
    // Once a frame while the scene runs.
    void update(double dt);
    bool isShowing() const { return showing_; }
    // The kit's own hand; null until a gesture without a hand of the scene needed it.
    eng::Sprite* ownHand() const { return ownHand_.get(); }

private:
    bool sceneWaits() const;
    void show();
    void hide();
    // The own hand's move for the published gesture, in the scene layer's
    // coordinates; false while its target is not on screen.
    bool ownMove(HandMove& move) const;
    eng::Sprite* makeOwnHand(eng::Vec2 at);

    SceneKit& scene_;
    eng::RefPtr<eng::Node> sceneHand_;
    HandMove sceneMove_;
    eng::RefPtr<eng::Sprite> ownHand_;
    eng::RefPtr<eng::Node> shownHand_;
    std::uint64_t presses_ = 0;
    double idle_ = 0;
    bool showing_ = false;
};

}  // namespace kit
