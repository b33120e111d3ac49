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

    // The step driver: turns touch on and starts what follows the step that just ended.
    void HandMoveCall();
    // Clears the board, brings the plate back and the mixer in.
    void Call_Mixer();
    // Ends the mixing.
    void Call_TempChaneg();

    // Where the story is; the board keeps its own turns while the fruits
    // are cut.
    enum class Step {
        Cutting,
        MixerComing,
        AwaitPlate,
        PlateTipping,
        AwaitLid,
        LidGoingOn,
        AwaitButton,
        Mixing,
        GlassComing,
        AwaitPour,
        Pouring,
        HandedOver,
    };
    static constexpr double kMixingSeconds = 6.8;

    Step step = Step::Cutting;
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
