#pragma once

#include <vector>

#include "engine/nodes/Sprite.h"
#include "scenes/common/SceneKit.h"

namespace eng {
class Scene;
class Touch;
}  // namespace eng

// The first scene: an animated kitchen counter under the title, the play
// button that leads to the level list, the like button and the settings
// popup with the music and sound switches. The back key ends the game.
class MainMenu : public kit::SceneKit {
public:
    // Play is taken once: then the menu is on its way to the level list.
    enum class Step { WaitingForPlay, GoingToTheList };

    static MainMenu* create();
    static eng::Scene* createScene();
    // Starts decoding the menu's largest picture (its full-window
    // background) on the cache's workers, so that it can decode while the
    // window is still being made.
    static void prefetchPictures();

    bool build() override;
    void onTouchesBegan(const std::vector<eng::Touch*>& touches) override;
    void onTouchesMoved(const std::vector<eng::Touch*>& touches) override;
    void onTouchesEnded(const std::vector<eng::Touch*>& touches) override;

    // The play button test: a first tap starts the way to the level list.
    void TouchOnSprite();
    // Replaces this scene with the level list.
    void Call_Baby();

    Step step = Step::WaitingForPlay;
    eng::Sprite* titleSprite = nullptr;
    eng::Sprite* playButton = nullptr;
    eng::Sprite* likeButton = nullptr;
    eng::Sprite* settingsButton = nullptr;
    eng::Sprite* tableSprite = nullptr;
    eng::Sprite* stoveSprite = nullptr;
    eng::Sprite* dimLayer = nullptr;
    // Open while visible.
    eng::Sprite* settingsPopup = nullptr;
    // Invisible touch areas of the two switches.
    eng::Sprite* musicTrack = nullptr;
    eng::Sprite* soundTrack = nullptr;
    eng::Sprite* musicKnob = nullptr;
    eng::Sprite* soundKnob = nullptr;
    eng::Sprite* okButton = nullptr;
    // The last touch-began point in layer coordinates.
    eng::Vec2 touchPoint;

private:
    // --- layout ----------------------------------------------------------------
    void addTitle();
    void addButtons();
    void addTable();
    void addToaster(eng::Vec2 unstretch);
    void addEggBowl(eng::Vec2 unstretch);
    void addStove(eng::Vec2 unstretch);
    void addJuiceMaker(eng::Vec2 unstretch);
    void addVegetablePlate(eng::Vec2 unstretch);
    void addBurger(eng::Vec2 unstretch);
    void addSettingsPopup();
    void applyStoredSettings();

    // --- touch rules -------------------------------------------------------------
    void touchPopup(eng::Vec2 popupPoint);
    void toggleMusic();
    void toggleSound();
    void closePopup();
    void openPopup();
};
