#pragma once

#include <array>
#include <vector>

#include "engine/nodes/Sprite.h"
#include "engine/widgets/Button.h"
#include "scenes/common/SceneKit.h"

namespace eng {
class Menu;
class Ref;
class Scene;
class ScrollView;
class Touch;
}  // namespace eng

// The level list: twelve picture buttons in a vertical scroll list, two a
// row, each opening one mini-game (the last asks the host for more games),
// and a back button to the main menu. The very first showing glides the list
// from its bottom to its top to show that it scrolls.
class LevelScreen : public kit::SceneKit {
public:
    static constexpr int kEntries = 12;
    // The first visit's glide from the list's bottom to its top: still to
    // come, or started (or not wanted on a later visit).
    enum class FirstGlide { Pending, Done };

    static LevelScreen* create();
    static eng::Scene* createScene();

    bool build() override;
    void onTouchesBegan(const std::vector<eng::Touch*>& touches) override;
    void onTouchesMoved(const std::vector<eng::Touch*>& touches) override;
    void onTouchesEnded(const std::vector<eng::Touch*>& touches) override;

    // Back button and back key: the main menu replaces the list.
    void Click_Back_SP(eng::Ref* sender);
    // Touch callback of every list button; only a touch that ends on the
    // button opens its entry, one that begins there may prefetch for it.
    void onScrollViewAction_Main(eng::Ref* sender, eng::Button::TouchEventType eventType);
    // The first-visit glide while it is pending, else the buttons' idle pulses.
    void CallScrolling();

    FirstGlide firstGlide = FirstGlide::Pending;

    eng::Menu* backMenu = nullptr;
    // An invisible copy of the background, stretched like it, that carries the list.
    eng::Sprite* listFrame = nullptr;
    eng::ScrollView* levelList = nullptr;
    // Index i opens list entry i + 1.
    std::array<eng::Button*, kEntries> levelButtons{};
    // X and Y scale of button 0 when it was made; the pulses scale around it.
    eng::Vec2 buttonBaseScale;
    // The inner container's y when its top row is at the view's top.
    float lowestInnerY = 0;
    // The last touch-began point in layer coordinates.
    eng::Vec2 touchPoint;

private:
    void addBackMenu();
    void addLevelList();
    void showFirstVisitOrRestore();
    void prefetchEntry(int index);
    void openEntry(int index);
};
