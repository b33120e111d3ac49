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

    // Each cleaning tool comes, waits to be taken and is used; the steps in
    // which a tool only moves take no touch but the buttons'.
    enum class Step {
        Rubbish,
        Tools,
        ClothComing,
        AwaitCloth,
        Dusting,
        SprayComing,  // the cloth leaves, the bottle comes
        AwaitSpray,
        Spraying,
        WiperComing,  // the bottle leaves, the wiping tool comes
        AwaitWiper,
        Wiping,
        WiperLeaving,
        Done,  // the next button waits
    };
    // Foam tags: the stain still waits for its foam, or has it (and later
    // had it wiped off).
    enum FoamTag : int { kUnsprayed = 1, kSprayed = 2 };

    static constexpr int kRubbishPieces = 6;
    static constexpr int kToolCount = 4;
    static constexpr int kDustSpots = 8;
    // A rubbed spot loses this much opacity per counted move and is gone at
    // kGoneAt or less: the 48th move takes it.
    static constexpr int kRubStrength = 5;
    static constexpr int kGoneAt = 19;

    Step step = Step::Rubbish;
    // Starts at 5, one less per piece in the bin; -1 once all are in.
    int rubbishLeft = kRubbishPieces - 1;
    // The dragged rubbish piece's z-order and the dragged tool's rotation
    // when they were taken.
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
    // The rubbish piece or tool the finger carries.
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
    void takeCleaner(eng::Sprite* cleaner, Step next);
    void carryPiece(eng::Vec2 p);
    void carryTool(eng::Vec2 p);
    void spray(eng::Vec2 p);
    void rub(eng::Sprite* cleaner, eng::Vec2 p);
    void rubAway(eng::Sprite* spot);
};
