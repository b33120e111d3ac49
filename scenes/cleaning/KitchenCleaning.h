#pragma once

#include <array>
#include <vector>

#include "engine/nodes/Sprite.h"
#include "scenes/common/DragAndDrop.h"
#include "scenes/common/RubLoop.h"
#include "scenes/common/SceneKit.h"

namespace eng {
class Scene;
class Touch;
}  // namespace eng

// Five chores on a kitchen counter, always in this order: rubbish into the
// bin, tools onto the stand, dust rubbed away with a cloth, two stains
// sprayed with foam and the foam wiped off; the next button leads to the
// drawing phone.
class KitchenCleaning : public kit::SceneKit {
public:
    static KitchenCleaning* create();
    static eng::Scene* createScene();

    bool build() override;
    void onTouchesBegan(const std::vector<eng::Touch*>& touches) override;
    void onTouchesMoved(const std::vector<eng::Touch*>& touches) override;
    void onTouchesEnded(const std::vector<eng::Touch*>& touches) override;

    // The step driver: turns touch on and moves each chore on.
    void HandMoveCall();

    enum Step : int {
        kRubbish = 0,
        kTools = 1,
        kAwaitCloth = 3,
        kDusting = 4,
        kAwaitSpray = 5,
        kSpraying = 6,
        kAwaitWiper = 7,
        kWiping = 8,
        kDone = 9,
    };
    // Tags of the bin mouth, of a cleaning tool in the hand and of the foam.
    enum Tag : int { kFirst = 1, kSetUp = 2 };

    static constexpr int kRubbishPieces = 6;
    static constexpr int kToolCount = 4;
    static constexpr int kDustSpots = 8;
    static constexpr int kNobody = -1;
    // A rubbed spot loses this much opacity per counted move and is gone at
    // kGoneAt or less: the 48th move takes it.
    static constexpr int kRubStrength = 5;
    static constexpr int kGoneAt = 19;

    int step = kRubbish;
    // Starts at 5, one less per piece in the bin; -1 once all are in.
    int rubbishLeft = kRubbishPieces - 1;
    // The rubbish piece or tool being dragged; nothing is held at the start.
    int selected = kNobody;
    int savedZ = 0;
    float savedRotation = 0;
    eng::Vec2 touchPoint;
    // Where each rubbish piece lands in the bin.
    std::array<eng::Vec2, kRubbishPieces> binSlots{};

    eng::Sprite* background = nullptr;
    eng::Sprite* nextButton = nullptr;
    // Invisible box that follows the cloth, the nozzle or the wiping tool.
    eng::Sprite* rubZone = nullptr;
    eng::Sprite* toolStand = nullptr;
    eng::Sprite* stainA = nullptr;
    eng::Sprite* foamA = nullptr;
    eng::Sprite* stainB = nullptr;
    eng::Sprite* foamB = nullptr;
    std::array<eng::Sprite*, kDustSpots> dust{};
    eng::Sprite* washTool = nullptr;
    eng::Sprite* sprayBottle = nullptr;
    std::array<eng::Sprite*, kRubbishPieces> rubbish{};
    std::array<eng::Sprite*, kRubbishPieces> rings{};
    std::array<eng::Sprite*, kToolCount> tools{};
    std::array<eng::Sprite*, kToolCount> outlines{};
    eng::Sprite* bin = nullptr;
    // Invisible box at the bin's opening.
    eng::Sprite* binMouth = nullptr;
    eng::Sprite* hand = nullptr;
    eng::Sprite* towel = nullptr;
    kit::RubLoop rubSound{"Mask.mp3"};
    kit::DragAndDrop dragging;

    // Where the finger is when the nozzle's box is centred on `foam`.
    eng::Vec2 sprayPointFor(const eng::Sprite* foam) const;

private:
    // --- layout ------------------------------------------------------------------
    void addStains();
    void addDust();
    void addRubbish();
    void addTools();
    void addBin();
    // --- step driver -------------------------------------------------------------
    void setUpRubbish();
    void endRubbish();
    void pulseTools();
    void awaitNextPiece();
    void awaitNextTool();
    void awaitNextDust();
    void awaitNextFoam();
    void toolLeaves(eng::Sprite* tool);
    void toolComes(eng::Sprite* tool);
    void pointFromTo(const kit::Gesture& gesture, const eng::Node* from, const eng::Node* to);
    void finish();
    // --- touch rules -------------------------------------------------------------
    void pickPiece();
    void pickTool();
    bool takeCleaner(eng::Sprite* cleaner, int nextStep);
    void carryPiece(eng::Vec2 p);
    void carryTool(eng::Vec2 p);
    void spray(eng::Vec2 p);
    void rub(eng::Sprite* cleaner, eng::Vec2 p);
    void rubAway(eng::Sprite* spot);
};
