#pragma once

#include <array>
#include <vector>

#include "engine/nodes/Sprite.h"
#include "scenes/common/CuttingBoard.h"
#include "scenes/common/SceneKit.h"
#include "scenes/common/Serving.h"

namespace eng {
class Scene;
class Touch;
}  // namespace eng

// The child cuts grapes and a strawberry on the board, tips the pieces into
// the mixer's jar, puts the lid on, presses the button and pours the juice
// into a glass for the baby.
class FruitCuttingScreen : public kit::SceneKit {
public:
    static FruitCuttingScreen* create();
    static eng::Scene* createScene();

    bool build() override;
    void onTouchesBegan(const std::vector<eng::Touch*>& touches) override;
    void onTouchesMoved(const std::vector<eng::Touch*>& touches) override;
    void onTouchesEnded(const std::vector<eng::Touch*>& touches) override;

    // Brings the next fruit onto the board.
    void Call_VegFor_Cutting();
    // The step driver: turns touch on and moves the story on from `step`.
    void HandMoveCall();
    // Clears the board, brings the plate back and the mixer in.
    void Call_Mixer();
    // Ends the mixing.
    void Call_TempChaneg();

    enum Step : int {
        kFruitSlidesIn = kit::CuttingBoard::kFoodSlidesIn,
        kAwaitKnife = kit::CuttingBoard::kAwaitKnife,
        kAwaitHalves = kit::CuttingBoard::kAwaitHalves,
        kMixerComing = 4,
        kAwaitPlate = 5,
        kPlateTipping = 6,
        kAwaitLid = 7,
        kLidGoingOn = 8,
        kAwaitButton = 9,
        kGlassComing = 10,
        kGlassArrived = 11,
        kAwaitPour = 12,
        kPouring = 13,
    };
    // Stages of the plate, the lid and the button (tags).
    enum PlateStage : int { kPlateWaiting = 1, kPlateTipped = 2 };
    enum LidStage : int { kLidBeside = 1, kLidOn = 2 };
    enum ButtonStage : int { kButtonUp = 1, kButtonPressed = 2 };
    static constexpr double kMixingSeconds = 6.8;

    int step = 0;
    eng::Vec2 touchPoint;
    eng::Sprite* background = nullptr;
    kit::CuttingBoard cutting{*this};
    // On the plate: grapes 1 and 2, strawberry A and B.
    std::vector<eng::Sprite*> pieces;
    eng::Sprite* mixerShadow = nullptr;
    eng::Sprite* mixerBase = nullptr;
    eng::Sprite* mixerButton = nullptr;
    eng::Sprite* jar = nullptr;
    eng::Sprite* jarJuice = nullptr;
    std::array<eng::Sprite*, 4> fruitParts{};
    eng::Sprite* jarFront = nullptr;
    eng::Sprite* pourStream = nullptr;
    eng::Sprite* lidShadow = nullptr;
    eng::Sprite* lid = nullptr;
    kit::Vessel glass;

private:
    void addPieces();
    void addMixer();
    // --- steps ---------------------------------------------------------------------
    void tipPlateIntoJar();
    void bringGlass();
    // --- touch rules ---------------------------------------------------------------
    void tapPlate();
    void putLidOn();
    void mix();
    void pourIntoGlass();
};
