#pragma once

#include <functional>
#include <vector>

#include "engine/base/Types.h"
#include "engine/nodes/Sprite.h"

namespace kit {

class SceneKit;

// The cutting board of the two cooking scenes: a plate, the board with the
// knife and the two halves of the food being cut, and the pointing hand that
// lives on the board. A turn: the food slides in, a tap lifts the knife, a
// second tap cuts, a tap on the halves sends them to the plate, where that
// food's two pieces appear. The foods are cut in a fixed order; a food is
// done once its first piece is visible.
class CuttingBoard {
public:
    // The story steps of a turn; the scenes number their later steps on from here.
    enum Step : int {
        kFoodSlidesIn = 1,
        kAwaitKnife = 2,
        kAwaitHalves = 3,
    };
    // Stages of the knife and of the halves (their tags).
    enum KnifeStage : int { kKnifeResting = 1, kKnifeLifted = 2, kKnifeCut = 3 };
    enum HalvesStage : int { kHalvesCut = 1, kHalvesSent = 2 };

    struct Food {
        const char* leftHalf;
        const char* rightHalf;
        eng::Sprite* firstPiece;
        eng::Sprite* secondPiece;
    };
    // What the scene lends the board: its step, its step driver, what follows
    // the last food (at the tap, and 1.05 s later) and the knife's lifted height.
    struct Story {
        int* step = nullptr;
        std::function<void()> stepDriver;
        std::function<void()> nextFood;
        std::function<void()> lastFoodSent;
        std::function<void()> afterLastFood;
        float liftHeight = 250;
    };

    explicit CuttingBoard(SceneKit& scene) : scene_(scene) {}

    // The plate (the scene adds its pieces to it next), then the board with
    // the halves, the knife and the hand.
    eng::Sprite* addPlate();
    void addBoard();
    void setStory(Story story, std::vector<Food> foods);

    // The next food slides onto the board; the step driver runs when it is there.
    void bringNextFood();
    // The first food not cut yet, or null when all are.
    const Food* nextFood() const;
    // The step driver's share for steps 1 to 3; false for other steps.
    bool driveStep();
    // A touch that began at `boardPoint` (board coordinates) during steps 2
    // and 3: lifts the knife, cuts, or sends the halves. One touch does one
    // thing; true when it did.
    bool touch(eng::Vec2 boardPoint);

    // The board leaves and comes back transparent (the hand stays usable on
    // it); knife and halves go, and every piece shows on the plate.
    void clearAway();
    // The plate goes in front of the board, over (200, overY), tips its pieces out, holds for
    // `hold` seconds, rights itself and leaves to the right; `gone` runs after.
    void tipPlate(float overY, double hold, std::function<void()> gone = nullptr);
    // The hand bobs between two board points while the story waits for `target`.
    void pointBetween(eng::Node* target, eng::Vec2 from, eng::Vec2 to, double seconds);
    void hideHand();

    eng::Sprite* plate = nullptr;
    eng::Sprite* board = nullptr;
    eng::Sprite* vegLeft = nullptr;
    eng::Sprite* knife = nullptr;
    eng::Sprite* vegRight = nullptr;
    eng::Sprite* hand = nullptr;
    std::vector<Food> foods;

private:
    void pointAt(eng::Sprite* target);
    void liftKnife();
    void cut();
    void sendHalves();

    SceneKit& scene_;
    Story story_;
};

}  // namespace kit
