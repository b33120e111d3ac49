#pragma once

#include <vector>

#include "engine/nodes/Sprite.h"
#include "scenes/common/DragAndDrop.h"
#include "scenes/common/SceneKit.h"

namespace eng {
class Scene;
class Touch;
}  // namespace eng

// The smallest whole scene, and the one to read first: every scene is built
// this way. The child taps the egg, which hops; then drags it into the bowl;
// then the scene hands off. It is in neither the story nor the level list, so
// its hand-off opens a stand-in; a story scene hands off through the story
// table instead (handOff(story::next(StoryStep::After...))).
class ExampleScene : public kit::SceneKit {
public:
    // The steps, in the order the child meets them.
    enum class Step { TapTheEgg, EggHops, DragTheEgg, Done };
    // The stand-in that the hand-off opens.
    static constexpr const char* kNextScene = "AfterExample";

    static ExampleScene* create();
    static eng::Scene* createScene();

    bool build() override;
    void onTouchesBegan(const std::vector<eng::Touch*>& touches) override;
    void onTouchesMoved(const std::vector<eng::Touch*>& touches) override;
    void onTouchesEnded(const std::vector<eng::Touch*>& touches) override;

    Step step = Step::TapTheEgg;
    eng::Sprite* egg = nullptr;
    eng::Sprite* bowl = nullptr;
    eng::Sprite* hand = nullptr;

private:
    // Moves the story to `next` and publishes what it waits for, with the hint.
    void await(Step next);
    void hop();
    void finish();

    kit::DragAndDrop carry;
};
