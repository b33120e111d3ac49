#pragma once

#include <array>
#include <optional>
#include <vector>

#include "engine/nodes/Sprite.h"
#include "scenes/common/DragAndDrop.h"
#include "scenes/common/RubLoop.h"
#include "scenes/common/SceneKit.h"

namespace eng {
class Scene;
class Touch;
}  // namespace eng

// The child tidies an open fridge: six old fruits go into a dustbin, a towel
// rubs three dirty spots away, and six kitchen items go back onto their
// silhouettes on the shelves; the next button leads to the kitchen cleaning.
// Almost everything is a child of the fridge picture and placed in its pixels.
class FridgeCleaning : public kit::SceneKit {
public:
    static FridgeCleaning* create();
    static eng::Scene* createScene();

    bool build() override;
    void onTouchesBegan(const std::vector<eng::Touch*>& touches) override;
    void onTouchesMoved(const std::vector<eng::Touch*>& touches) override;
    void onTouchesEnded(const std::vector<eng::Touch*>& touches) override;

    // Turns touch on and shows the hint of the current step.
    void HandMoveCall();
    // Moves the story on once the current step is finished.
    void Call_Completed();

    // The steps that only animate take no touch but the buttons'.
    enum class Step {
        ThrowFruits,
        TowelComing,  // the bin leaves, the towel slides in
        TowelWaiting,
        RubSpots,
        PlateRising,  // the towel leaves, the kitchen items come up on the plate
        PlaceItems,
        Done,  // the next button waits
    };
    // Item tags: on its shelf, or picked (thrown away, or ready to be placed).
    enum ItemTag : int { kOnShelf = 1, kPicked = 2 };
    enum SpotTag : int { kDirty = 1, kClean = 2 };

    static constexpr int kItems = 6;
    static constexpr int kSpots = 3;
    // The rub that cleans a spot: each counted move takes this much opacity
    // until it is at most kLastTrace.
    static constexpr int kRubStrength = 2;
    static constexpr int kLastTrace = 9;

    Step step = Step::ThrowFruits;
    eng::Sprite* background = nullptr;
    eng::Sprite* nextButton = nullptr;
    eng::Sprite* fridge = nullptr;
    eng::Sprite* dustbin = nullptr;
    eng::Sprite* towel = nullptr;
    eng::Sprite* plate = nullptr;
    std::array<eng::Sprite*, kItems> items{};
    std::array<eng::Sprite*, kItems> itemShadows{};
    std::array<eng::Sprite*, kSpots> spots{};
    // The invisible box that must touch the dustbin, a spot or a shadow.
    eng::Sprite* dropMarker = nullptr;
    eng::Sprite* hand = nullptr;
    kit::RubLoop rubSound{"towel_rub.mp3"};
    // What the finger holds: a fruit, a kitchen item or the towel, with the
    // drop marker as its probe.
    kit::DragAndDrop dragging;

    // The index of the item the finger holds, if it holds one.
    std::optional<std::size_t> heldItem() const;

private:
    // --- layout ------------------------------------------------------------------
    void addFridgeContents();
    // --- step driver -------------------------------------------------------------
    void awaitNextThrow(bool withHand);
    void awaitTowelOnDirt();
    void awaitNextPlacement(bool withHand);
    void awaitNextSpot();
    void bringKitchenItems();
    void finish();
    // --- touch rules -------------------------------------------------------------
    bool takeTowel(eng::Vec2 p);
    void pickItem(eng::Vec2 p, int readyTag);
    void rubSpots(eng::Vec2 p);
    void carryItem(std::size_t i, eng::Vec2 p);
    void throwAway(std::size_t i);
    void placeOnShadow(std::size_t i);
    eng::Vec2 fridgePointOf(eng::Vec2 layerPoint) const;
};
