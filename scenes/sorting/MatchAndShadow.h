#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "engine/nodes/Sprite.h"
#include "scenes/common/DragAndDrop.h"
#include "scenes/common/SceneKit.h"

namespace eng {
class Scene;
class Touch;
}  // namespace eng

// Three stages, in a random order, of dragging kitchen objects from the tray
// at the bottom onto their shadows; after the third the vegetable cutting
// scene follows. Which objects are placed is the visibility of their shadows;
// `step` says what the tray offers.
class MatchAndShadow : public kit::SceneKit {
public:
    static MatchAndShadow* create();
    static eng::Scene* createScene();

    bool build() override;
    void onTouchesBegan(const std::vector<eng::Touch*>& touches) override;
    void onTouchesMoved(const std::vector<eng::Touch*>& touches) override;
    void onTouchesEnded(const std::vector<eng::Touch*>& touches) override;

    // Starts the next stage, or hands over after the third one.
    void Load_data();
    // After each placement: offers the next two objects or ends the stage.
    void Completed_Call();

    static constexpr int kStages = 3;
    static constexpr int kObjectsPerStage = 4;

    // A stage's steps, in the order they come.
    enum class Step {
        FirstPair,   // the tray offers objects 1 and 2
        SecondPair,  // the tray offers the stage's other objects
        StageDone,   // ribbons fall; touch is off until the next stage
    };
    Step step = Step::FirstPair;
    // The copy under the finger, carried from the object the finger pressed.
    kit::DragAndDrop dragging;
    // The index of the tray object whose copy the finger carries.
    std::size_t heldObject = 0;
    // Stages started in this visit, each 0, 1 or 2, in order.
    std::vector<int> stagesPlayed;
    eng::Sprite* curtain = nullptr;
    eng::Sprite* background = nullptr;
    eng::Sprite* tray = nullptr;
    // The copy under the finger.
    eng::Sprite* dragSprite = nullptr;
    // The invisible part of the finger that must touch a target area.
    eng::Sprite* dropMarker = nullptr;
    // The current stage; index k - 1 holds shadowk, targetk and trayObjectk.
    // Targets are the full objects shown on matched shadows; while hidden
    // they are the target areas.
    std::array<eng::Sprite*, kObjectsPerStage> shadows{};
    std::array<eng::Sprite*, kObjectsPerStage> targets{};
    std::array<eng::Sprite*, kObjectsPerStage> trayObjects{};

private:
    // --- stage building ------------------------------------------------------------
    int drawNewStage();
    void buildStage(int stage);
    void removeStage();
    std::size_t objectsInStage() const;
    bool placed(std::size_t index) const { return !shadows[index]->isVisible(); }
    // --- touch rules ---------------------------------------------------------------
    void pickObject(eng::Vec2 layerPoint);
    void placeObject(std::size_t index);
    void growTrayObject(std::size_t index);
    void awaitNextMatch();
    void completeStage();
};
