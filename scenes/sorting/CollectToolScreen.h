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

// The first scene of the story: the child opens a tool box, drags five of
// its eight tools onto their silhouettes on a tray and closes the box again,
// which leads on to matching shadows. The named `step` and the step driver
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

    // The five tools to collect are tray slots 0 to 4: index i of plateTools,
    // toolShadows and slotMarkers belongs to the box tool boxToolOfSlot(i).
    static constexpr std::size_t kSlots = 5;
    // Slots 0 to 3 are the long tools, standing on the box's back shelf.
    static constexpr std::size_t kLongTools = 4;
    // The slot of the rolling pin, the one lying tool to collect.
    static constexpr std::size_t kRollingPin = 4;

    // The story's steps, in the order they come.
    enum class Step {
        Start,           // the box hint is due
        AwaitBoxOpen,    // the hand points at the closed box
        BoxOpening,      // the box opens and the tray slides in; no tool is taken yet
        AwaitLongTool,   // the hand points at the next long tool in the box
        AwaitLyingTool,  // the hand points at the rolling pin; without it the tray leaves
        Dragging,        // the copy of `toolSlot` follows the finger
        Placed,          // `toolSlot` snapped in; touch is off until the next hint
        ClosingHint,     // the tray is leaving; the closing hint is due
        AwaitBoxClose,   // the hand points at the open box
        BoxClosed,       // the next scene follows a second later
    };
    Step step = Step::Start;
    // The slot being dragged or just placed.
    std::size_t toolSlot = 0;

    eng::Sprite* toolBox = nullptr;
    // By picture: Tools_4, Tools_5, Tools_7, Tools_6, Tools_8, Tools_2, Tools_1, Tools_3.
    std::array<eng::Sprite*, 8> boxTools{};
    eng::Sprite* toolPlate = nullptr;
    // Tools_4, Tools_5, Tools_7, Tools_6, Tools_2: the copies the child drags.
    std::array<eng::Sprite*, kSlots> plateTools{};
    // Opacity 200 while the slot is open, 0 once it is filled.
    std::array<eng::Sprite*, kSlots> toolShadows{};
    // Invisible drop zones at the silhouettes.
    std::array<eng::Sprite*, kSlots> slotMarkers{};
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

    // The box tool of slot i (Tools_2 sits between the decoys).
    eng::Sprite* boxToolOfSlot(std::size_t slot) const { return boxTools[slot < 4 ? slot : 5]; }

private:
    // --- layout ----------------------------------------------------------------
    void addBox();
    void addTray();
    // --- hints -------------------------------------------------------------------
    void pointAtBoxTool(std::size_t slot);
    void pointAtSlot(std::size_t slot);
    void sendTrayAway();
    // --- touch rules -------------------------------------------------------------
    void updateTouchPoints(const std::vector<eng::Touch*>& touches);
    bool pickTool();
    void dropTool(std::size_t slot);
    void returnTool(std::size_t slot);
    bool longToolLeft() const;
    void stopHands();
    void pulseCopy(std::size_t slot);
};
