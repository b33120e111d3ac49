#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/nodes/Sprite.h"
#include "scenes/common/DragAndDrop.h"
#include "scenes/common/SceneKit.h"

namespace eng {
class Scene;
class Touch;
}  // namespace eng

// The first scene of the story: the child opens a tool box, drags five of
// its eight tools onto their silhouettes on a tray and closes the box again,
// which leads on to matching shadows. One integer `step` and the step driver
// HandMoveCall carry the play.
class CollectToolScreen : public kit::SceneKit {
public:
    static CollectToolScreen* create();
    static eng::Scene* createScene();

    bool build() override;
    void onTouchesBegan(const std::vector<eng::Touch*>& touches) override;
    void onTouchesMoved(const std::vector<eng::Touch*>& touches) override;
    void onTouchesEnded(const std::vector<eng::Touch*>& touches) override;

    // Every tap decision of a touch that begins.
    void TouchOnSprite();
    // Opens the box, shows its tools and slides the tray in.
    void BoxOpen();
    // The step driver: turns touch back on and shows the next hint.
    void HandMoveCall();
    void Tools_Ended();
    void Tools_Ended_2();
    // A particle burst on the tray at a tray point.
    void CallPartical_T(eng::Vec2 point, const std::string& file);

    // Steps of the five tools to collect, in the order they are tested; index
    // i of plateTools, toolShadows and slotMarkers belongs to kToolSteps[i].
    static constexpr std::array<int, 5> kToolSteps{1, 2, 3, 4, 6};

    // The story's steps; besides these, step k while tool k is dragged and
    // 10 k once it is placed (k from kToolSteps).
    enum Step : int32_t {
        kStart = 200,
        kAwaitBoxOpen = 201,
        kNextLongTool = -1,
        kNextLyingTool = -2,
        kClosingHint = 100,
        kAwaitBoxClose = 101,
        kBoxClosed = 102,
    };
    int32_t step = 0;
    eng::Sprite* toolBox = nullptr;
    // By picture: Tools_4, Tools_5, Tools_7, Tools_6, Tools_8, Tools_2, Tools_1, Tools_3.
    std::array<eng::Sprite*, 8> boxTools{};
    eng::Sprite* toolPlate = nullptr;
    // Tools_4, Tools_5, Tools_7, Tools_6, Tools_2: the copies the child drags.
    std::array<eng::Sprite*, 5> plateTools{};
    // Opacity 200 while the slot is open, 0 once it is filled.
    std::array<eng::Sprite*, 5> toolShadows{};
    // Invisible drop zones at the silhouettes.
    std::array<eng::Sprite*, 5> slotMarkers{};
    // Invisible box that follows the finger during a drag.
    eng::Sprite* dragProbe = nullptr;
    eng::Sprite* plateHand = nullptr;
    eng::Sprite* boxHand = nullptr;
    // Where the current touch is, in layer, box and tray coordinates.
    eng::Vec2 touchPoint;
    eng::Vec2 boxTouchPoint;
    eng::Vec2 plateTouchPoint;
    // The copy the finger carries, from the tool it picked in the box.
    kit::DragAndDrop dragging;

    // Index into the arrays above of the tool collected at step k, or -1.
    static int slotOfStep(int k);
    // The box tool of collectable slot i (Tools_2 sits between the decoys).
    eng::Sprite* boxToolOfSlot(std::size_t slot) const { return boxTools[slot < 4 ? slot : 5]; }

private:
    // --- layout ----------------------------------------------------------------
    void addBox();
    void addTray();
    // --- touch rules -------------------------------------------------------------
    void updateTouchPoints(const std::vector<eng::Touch*>& touches);
    bool pickTool();
    void dropTool(std::size_t slot);
    void stopHands();
    void pulseCopy(std::size_t slot);
};
