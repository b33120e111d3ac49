#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/nodes/Sprite.h"
#include "engine/text/Label.h"
#include "scenes/common/SceneKit.h"

namespace eng {
class Scene;
class Touch;
}  // namespace eng

// A short arcade round: fruits and vegetables are thrown up from below the
// window one after another and the child slices them with a moving finger.
// After 20 slices a result popup shows the score and the misses, and the
// fruit cutting scene follows; the skip button goes there at any time.
// A fruit's opacity is its state (FruitState); the launch pattern is the
// background's tag.
class Fruit_TapingGame : public kit::SceneKit {
public:
    static Fruit_TapingGame* create();
    static eng::Scene* createScene();

    bool build() override;
    void onTouchesBegan(const std::vector<eng::Touch*>& touches) override;
    void onTouchesMoved(const std::vector<eng::Touch*>& touches) override;
    void onTouchesEnded(const std::vector<eng::Touch*>& touches) override;

    // Moves the launch pattern on and stores its six launch points.
    void Call_ChangePosition();
    // Draws the next launch point from the bag and launches a fruit there.
    void Position_Call();
    // Throws the next fruit from below the window up to the launch point.
    void HandMoveCall();
    // A fruit fell back unsliced.
    void UpdateMissed_Call();
    // Builds the hidden result popup.
    void Alert_Completed_Call();
    // Ends the round and opens the popup.
    void Alert_Completed_Call_Open();
    // The hand-off to fruit cutting.
    void Call_NextScreen();

    // The round, then the result popup until the hand-off.
    enum class Step { Playing, Result };
    // A fruit's opacity: at rest it cannot be sliced; flying it can; just
    // sliced it waits a second before it rests again (its fades end at rest).
    enum class FruitState : std::uint8_t { AtRest = 255, InFlight = 254, JustSliced = 253 };
    static constexpr int kFruits = 12;
    static constexpr int kKinds = 6;
    static constexpr int kLaunchPoints = 6;
    static constexpr int kPatterns = 4;
    static constexpr double kLaunchSeconds = 0.9;
    static constexpr double kPatternSeconds = 3.5;
    // Rising to the launch point, then falling back below the window.
    static constexpr double kRiseSeconds = 1.95;
    static constexpr double kFallSeconds = 1.5;
    static constexpr double kFlightSeconds = 2 * kRiseSeconds + 0.01;
    // From the popup's opening to the hand-off.
    static constexpr double kResultSeconds = 4.6;

    Step step = Step::Playing;
    std::array<eng::Sprite*, kFruits> fruits{};
    std::array<eng::Vec2, kLaunchPoints> launchPoints{};
    int launchPoint = 0;
    // The launch points drawn since the bag was last emptied.
    std::vector<int> recentPoints;
    int nextFruit = 0;
    int sliceTarget = 20;
    int slicedCount = 0;
    int missedCount = 0;
    eng::Vec2 touchPoint;

    eng::Sprite* background = nullptr;
    eng::Sprite* scorePanel = nullptr;
    eng::Label* sliceTargetLabel = nullptr;
    eng::Label* sliceCountLabel = nullptr;
    eng::Label* missedCountLabel = nullptr;
    eng::Sprite* dimLayer = nullptr;
    eng::Sprite* skipButton = nullptr;
    eng::Sprite* resultPopup = nullptr;
    std::array<eng::Sprite*, 3> stars{};
    eng::Label* popupScoreLabel = nullptr;
    eng::Label* popupMissedLabel = nullptr;

    // A fruit's kind (0 broccoli, 1 carrot, 2 corn, 3 grapes, 4 strawberry, 5 tomato).
    static int kindOf(int fruit) { return fruit % kKinds; }
    FruitState stateOf(int fruit) const;
    void setState(int fruit, FruitState state);
    // True while the fruit is in the air and not sliced yet.
    bool canSlice(int fruit) const;

private:
    // --- layout ----------------------------------------------------------------
    void addScorePanel();
    void addFruits();
    void addPopupStar(std::size_t index);
    // A caption and its number beside it; the number label is returned.
    eng::Label* addPopupRow(const char* caption, float y, float numberY);
    eng::Label* addPopupLabel(const char* text, eng::Vec2 at, eng::Vec2 anchor,
                              eng::Color3B colour);
    // --- touch rules -------------------------------------------------------------
    void sliceAlong(eng::Vec2 from, eng::Vec2 to);
    void slice(int fruit, eng::Vec2 fingerOnFruit);
    void showSliceEffects(int kind, eng::Vec2 fruitAt, eng::Vec2 fingerOnFruit);
    void sparkle(eng::Vec2 designPoint);
    void skip();

    // The finger's last point while it is down, for the stroke to the next one.
    std::optional<eng::Vec2> lastFinger_;
};
