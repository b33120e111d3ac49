#pragma once

#include <functional>
#include <vector>

#include "engine/base/Types.h"
#include "engine/nodes/Sprite.h"
#include "scenes/common/Gesture.h"

namespace kit {

class SceneKit;

// The cutting board of the two cooking scenes: a plate, the board with the
// knife and the two halves of the food being cut, and the pointing hand that
// lives on the board. A turn: the food slides in, a tap lifts the knife, a
// second tap cuts, a tap on the halves sends them to the plate, where that
// food's two pieces appear. The foods are cut in a fixed order; a food is
// done once its first piece is visible. The board keeps its own turn and
// tells the scene only when every food is cut.
class CuttingBoard {
public:
    // Where the board's turn is. Only the three waits answer a tap: AwaitLift
    // (the knife rests beside the food), AwaitCut (the knife is held over it)
    // and AwaitHalves (the cut halves lie apart); after HalvesSent the next
    // food comes.
    enum class Turn {
        FoodSlidesIn,
        AwaitLift,
        Lifting,
        AwaitCut,
        Cutting,
        AwaitHalves,
        HalvesSent
    };

    struct Food {
        const char* leftHalf;
        const char* rightHalf;
        eng::Sprite* firstPiece;
        eng::Sprite* secondPiece;
    };
    // What a scene cuts: its foods in order, the knife's lifted height, and
    // what follows 1.05 s after the last food's halves are sent.
    struct Turns {
        std::vector<Food> foods;
        float liftHeight = 250;
        std::function<void()> allCut;
    };

    explicit CuttingBoard(SceneKit& scene) : scene_(scene) {}

    // The plate (the scene adds its pieces to it next), then the board with
    // the halves, the knife and the hand.
    eng::Sprite* addPlate();
    void addBoard();
    // Brings the first food; each turn brings the next.
    void start(Turns turns);
    Turn turn() const { return turn_; }

    // A touch that began at `boardPoint` (board coordinates): lifts the
    // knife, cuts, or sends the halves, as the turn waits for; one touch does
    // one thing.
    void touch(eng::Vec2 boardPoint);

    // The board leaves and comes back transparent (the hand stays usable on
    // it); knife and halves go, and every piece shows on the plate.
    void clearAway();
    // The plate goes in front of the board, over (200, overY), tips its pieces out, holds for
    // `hold` seconds, rights itself and leaves to the right; `gone` runs after.
    void tipPlate(float overY, double hold, std::function<void()> gone = nullptr);
    // Publishes `gesture` while the hand bobs between two board points.
    void pointBetween(const Gesture& gesture, eng::Vec2 from, eng::Vec2 to, double seconds);
    void hideHand();

    eng::Sprite* plate = nullptr;
    eng::Sprite* board = nullptr;
    eng::Sprite* vegLeft = nullptr;
    eng::Sprite* knife = nullptr;
    eng::Sprite* vegRight = nullptr;
    eng::Sprite* hand = nullptr;

private:
    // The first food not cut yet, or null when all are.
    const Food* nextFood() const;
    void bringNextFood();
    // Touch on, the turn waits for `next` and the hand points at what to tap.
    void await(Turn next);
    void pointAt(eng::Sprite* target);
    void liftKnife();
    void cut();
    void sendHalves();

    SceneKit& scene_;
    Turns turns_;
    Turn turn_ = Turn::FoodSlidesIn;
};

}  // namespace kit
