#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/nodes/Sprite.h"
#include "scenes/common/SceneKit.h"

namespace eng {
class PaintCanvas;
class Scene;
class Touch;
}  // namespace eng

// The colouring book on a toy phone, the last scene of the story: the child
// picks one of ten pencils (five at a time, the arrows switch the sets) and
// paints with a finger; the paint stays inside the shape of the page. Delete
// wipes the page, next turns to the next one; the page number lives in
// Draw_Index, so the book stays open where it was while the game runs. The
// scene never hands over. Its steps only lead the autoplay and the published
// gesture through one round: pick, paint, switch, pick, paint, turn the page.
class Drawing_Screen : public kit::SceneKit {
public:
    static Drawing_Screen* create();
    static eng::Scene* createScene();

    bool build() override;
    void onTouchesBegan(const std::vector<eng::Touch*>& touches) override;
    void onTouchesMoved(const std::vector<eng::Touch*>& touches) override;
    void onTouchesEnded(const std::vector<eng::Touch*>& touches) override;

    // The pencil set animations: the first set appears, or one set goes and
    // the other appears. A switch started while another runs takes over from
    // wherever the pencils are, so exactly one set is left once it settles.
    void Pencil_Animation_First();
    void Pencil_Animation_Call_Next();
    void Pencil_Animation_Call_Prev();
    // The step driver: publishes what the child could do next.
    void HandMoveCall();

    static constexpr int kPencils = 10;
    static constexpr int kPencilsPerSet = 5;
    static constexpr int kPages = 19;
    // Creation opens at most this page; only the next button goes further.
    static constexpr int kLastOpeningPage = 11;
    // Pencil k's colour when it is raised (index k - 1).
    static const std::array<eng::Color3B, kPencils> kPencilColours;
    static constexpr eng::Color3B kStartColour{16, 224, 233};
    // Pencils stand at this phone height, the chosen one a little higher.
    static constexpr float kPencilDownY = 80;
    static constexpr float kPencilUpY = 100;
    static constexpr float kPencilScale = 0.67f;
    // The brush at the design size; it grows with the window.
    static constexpr float kBrushRadius = 15;
    // Page picture `part` (1 shape, 2 outline) of page n.
    static std::string pagePicture(int page, int part);
    // The file a save of page n writes into the data folder: only a page
    // number goes into it, kept to the book's pages.
    static std::string savedPageFile(int page);
    // The big pictures creation shows (the phone and the page it opens on),
    // worth decoding before the scene is built.
    static std::vector<std::string> openingPictures();

    enum class Step {
        PickPencil,
        Paint,
        SwitchSet,
        PickFromOtherSet,
        PaintAgain,
        TurnPage,
        FreePainting,
    };
    Step step = Step::PickPencil;

    eng::Sprite* phoneSprite = nullptr;
    // Laid out by pictures that are never shown, so they take only their size.
    eng::Node* pageFrame = nullptr;
    eng::Node* paintArea = nullptr;
    eng::Node* touchProbe = nullptr;
    eng::Sprite* pageShape = nullptr;
    eng::Sprite* pageOutline = nullptr;
    // What was painted, baked as it comes and clipped by pageShape; it lies
    // over the page with its pixels on the window's pixels, and shows only
    // while it holds paint.
    eng::PaintCanvas* paintCanvas = nullptr;
    std::array<eng::Sprite*, kPencils> pencils{};
    eng::Color3B paintColour = kStartColour;
    eng::Sprite* deleteButton = nullptr;
    // Keeps the coloured page as a picture for the parents, off the phone in
    // the corner across from the back button.
    eng::Sprite* saveButton = nullptr;
    eng::Sprite* nextPageButton = nullptr;
    eng::Sprite* pencilsNextButton = nullptr;
    eng::Sprite* pencilsPrevButton = nullptr;
    // The current touch in layer, frame and phone coordinates.
    eng::Vec2 touchPoint;
    eng::Vec2 frameTouchPoint;
    eng::Vec2 phoneTouchPoint;

    // The brush radius in window pixels.
    float brushRadius() const { return kBrushRadius * factorMin; }
    // Whether pencils 6 to 10 are the set in play.
    bool secondSetShown() const { return secondSet_; }
    // The page on the phone (Draw_Index already points past page 19).
    int shownPage() const { return shownPage_; }

private:
    // --- layout ----------------------------------------------------------------
    void addPhone();
    void addPencils();
    void addPage();
    // --- touch rules -------------------------------------------------------------
    void updateTouchPoints(const std::vector<eng::Touch*>& touches);
    bool tapPhoneButton(eng::Sprite* button) const;
    void turnPage();
    void wipePage();
    bool savePage();
    void switchSet(bool toSecond);
    bool pickPencil();
    void paint(const eng::Touch& touch);
    // --- pencils -----------------------------------------------------------------
    void showSet(int first, double after);
    void hideSet(int first);
    void raisePencil(int index);
    // Calls the step driver once the pencils have settled.
    void settleThenDrive(double seconds);
    eng::Sprite* pencilToPick() const;

    bool secondSet_ = false;
    int shownPage_ = 1;
    // Dots laid by the finger since it went down.
    std::size_t strokeStart_ = 0;
};
