#pragma once

#include <vector>

#include "engine/nodes/Sprite.h"
#include "engine/text/Label.h"
#include "scenes/common/CuttingBoard.h"
#include "scenes/common/SceneKit.h"
#include "scenes/common/Serving.h"

namespace eng {
class Scene;
class Touch;
}  // namespace eng

// The child cuts a carrot, a broccoli, a tomato and a corn on the board,
// switches the stove on, the plate tips the pieces into the pot, the child
// stirs until the soup is done and pours it into a bowl for the baby.
class VegCuttingScreen : public kit::SceneKit {
public:
    static VegCuttingScreen* create();
    static eng::Scene* createScene();

    bool build() override;
    void onTouchesBegan(const std::vector<eng::Touch*>& touches) override;
    void onTouchesMoved(const std::vector<eng::Touch*>& touches) override;
    void onTouchesEnded(const std::vector<eng::Touch*>& touches) override;

    // The step driver: turns touch on and starts what follows the step that just ended.
    void HandMoveCall();
    // Clears the board and plate away and brings the stove in.
    void Call_Soup();
    // The stove display counts up by 5 a second, to 60.
    void Call_TempChaneg();

    // Where the story is; the board keeps its own turns while the
    // vegetables are cut.
    enum class Step {
        Cutting,
        StoveComing,
        AwaitSwitch,
        PlateComing,
        PiecesIntoPot,
        ToolComing,
        AwaitTool,  // the stirring tool waits to be taken
        Stirring,
        ToolLeaving,
        BowlComing,
        AwaitPour,
        Pouring,
        HandedOver,
    };
    // Stirring moves that make the soup done.
    static constexpr int kStirsForSoup = 100;

    Step step = Step::Cutting;
    int stirCount = 0;
    eng::Vec2 touchPoint;
    eng::Sprite* background = nullptr;
    kit::CuttingBoard cutting{*this};
    // On the plate, by vegetable: carrot, broccoli, tomato, corn.
    std::vector<eng::Sprite*> pieces;
    eng::Sprite* potZone = nullptr;
    eng::Sprite* toolTip = nullptr;
    eng::Sprite* stove = nullptr;
    eng::Label* tempLabel = nullptr;
    eng::Sprite* pot = nullptr;
    eng::Sprite* potWater = nullptr;
    eng::Sprite* potVegetables = nullptr;
    eng::Sprite* potSoup = nullptr;
    eng::Sprite* pourStream = nullptr;
    eng::Sprite* knobZone = nullptr;
    eng::Sprite* potFront = nullptr;
    eng::Sprite* stirTool = nullptr;
    kit::Vessel bowl;

private:
    void addPieces();
    void addStove();
    // --- steps ---------------------------------------------------------------------
    void pourPiecesIntoPot();
    void bringStirTool();
    void bringBowl();
    // --- touch rules ---------------------------------------------------------------
    void switchStoveOn();
    void takeStirTool();
    void stir();
    void pourIntoBowl();
};
