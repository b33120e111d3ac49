#include "scenes/play/Drawing_Screen.h"

#include <algorithm>
#include <cmath>

#include "app/DataFolder.h"
#include "app/GameState.h"
#include "app/Story.h"
#include "engine/director/Director.h"
#include "engine/events/Touch.h"
#include "engine/nodes/Scene.h"
#include "engine/render/PaintCanvas.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/TextureCache.h"
#include "scenes/common/KitActions.h"
#include "scenes/common/SpriteFlags.h"

using eng::Vec2;

namespace {
constexpr const char* kPopSound = "Pop_sound.mp3";
constexpr eng::Color3B kInactiveGrey{128, 128, 128};
// Scale of the page pictures and of the frame that carries the paint area,
// as multiples of factorMin.
constexpr double kPageScale = 0.65;
constexpr double kFrameScale = 1.27;
// Below this alpha the page shape keeps the paint off.
constexpr float kShapeThreshold = 0.1f;
// Pencil x on the phone by place in its set.
constexpr std::array<float, Drawing_Screen::kPencilsPerSet> kPencilX{99, 208, 318, 426, 536};
// How long a set takes to go (0.3 s) and the other to appear (0.1 s apart, 0.3 s each).
constexpr double kSetGoes = 0.3;
constexpr double kSetAppears = 0.1 * Drawing_Screen::kPencilsPerSet + 0.3;
constexpr double kPageGrows = 0.25;
// The pencils' own motions, so a new switch can stop them.
constexpr int kPencilMotionKey = kit::kLoopKey + 1;
// The layer's wait for the pencils to settle.
constexpr int kSettleKey = kit::kLoopKey + 2;

eng::Action* tagged(int key, eng::Action* action) {
    action->setTag(key);
    return action;
}

void setActive(eng::Sprite* button, bool active) {
    if (active) {
        kit::markReady(button);
        button->setColor(eng::Color3B::white());
    } else {
        kit::markUsed(button);
        button->setColor(kInactiveGrey);
    }
}

// `rest` is the button's own scale: 1 on the phone, factorMin on the layer.
void pressPulse(eng::Node* button, float rest = 1) {
    button->stopAllActions();
    button->setScale(rest);
    button->runAction(kit::pulse(0.15, 0.9f * rest, rest));
}

eng::Color4F paintOf(eng::Color3B colour) {
    return {colour.r / 255.0f, colour.g / 255.0f, colour.b / 255.0f, 1.0f};
}

// A picture the phone is laid out by but never shows (fully transparent or
// hidden): a node of its size, so its pixels are never decoded.
eng::Node* addFrame(eng::Node* parent, const std::string& picture, Vec2 at, float scale = 1) {
    eng::Node* frame = eng::Node::create();
    frame->setContentSize(
        eng::Director::instance().textureCache().pictureSize(picture).value_or(eng::Size{}));
    frame->setAnchorPoint({0.5f, 0.5f});
    frame->setPosition(at);
    frame->setScale(scale);
    parent->addChild(frame);
    return frame;
}

// The page creation opens on.
int openingPage() {
    return std::clamp(Draw_Index, 1, Drawing_Screen::kLastOpeningPage);
}
}  // namespace

const std::array<eng::Color3B, Drawing_Screen::kPencils> Drawing_Screen::kPencilColours{{
    {255, 102, 255},
    {102, 102, 255},
    {255, 102, 153},
    {204, 102, 255},
    {102, 255, 102},
    {255, 255, 102},
    {255, 153, 102},
    {102, 255, 255},
    {102, 102, 102},
    {204, 153, 102},
}};

std::string Drawing_Screen::pagePicture(int page, int part) {
    // assets: "DrawingBook_Img_%d_%d.png" %d=1..19 %d=1..2
    return "DrawingBook_Img_" + std::to_string(page) + "_" + std::to_string(part) + ".png";
}

std::string Drawing_Screen::savedPageFile(int page) {
    // assets: ignore
    return "drawing_" + std::to_string(std::clamp(page, 1, kPages)) + ".png";
}

std::vector<std::string> Drawing_Screen::openingPictures() {
    return {"Addition_phone_2.png", "Addition_phone1.png", pagePicture(openingPage(), 1),
            pagePicture(openingPage(), 2)};
}

Drawing_Screen* Drawing_Screen::create() {
    return createLayer<Drawing_Screen>();
}

eng::Scene* Drawing_Screen::createScene() {
    return createSceneWith<Drawing_Screen>();
}

bool Drawing_Screen::build() {
    // The big pictures start decoding first; the small ones asked for after
    // them are done long before.
    eng::Director::instance().textureCache().prefetch(openingPictures());
    addFullScreen("Addition_phone_2.png");
    addPhone();
    backButton = addSprite(this, "BT_BackMenu.png", stretched({65, 981}), factorMin, 100);
    saveButton = addSprite(this, "Drawing_Save_btn.png", stretched({575, 981}), factorMin, 100);
    addPencils();

    paintColour = kStartColour;
    if (Draw_Index <= 1) Draw_Index = 1;
    if (Draw_Index >= kLastOpeningPage) {
        Draw_Index = kLastOpeningPage;
        setActive(nextPageButton, false);
    }
    addPage();

    // The kit ends creation with the back key and the banner call.
    story::arrive(SceneId::Drawing);
    Pencil_Animation_First();
    playSound("Fillthecolor.wav");
    step = Step::PickPencil;
    settleThenDrive(kSetAppears);
    return true;
}

// --- layout ------------------------------------------------------------------------

void Drawing_Screen::addPhone() {
    phoneSprite = addSprite(this, "Addition_phone1.png", stretched({320, 568}), factorMin);
    addFrame(phoneSprite, "Addition_math_layout_White.png", {320, 568});

    pageFrame = addFrame(this, "Princesses_full_rechange_mobile.png", stretched({320, 633}),
                         static_cast<float>(kFrameScale * factorMin));
    addFrame(pageFrame, "Princesses_colobook_playarea.png", {320, 568});
    touchProbe = addFrame(pageFrame, "princess_puzzle_1_01.png", {525, 825435}, 0.25f);
    addFrame(pageFrame, "Princesses_white_frameDrawing.png", {320, 485});
    paintArea = addFrame(pageFrame, "Princesses_white_frameDrawing.png", {320, 485}, 0.85f);

    deleteButton = addSprite(phoneSprite, "Drawing_delete.png", {105, 380});
    nextPageButton = addSprite(phoneSprite, "Drawing_next_btn.png", {528, 380});
    pencilsPrevButton = addSprite(phoneSprite, "Drawing_provus_btn.png", {215, 60}, 1, 110);
    setActive(pencilsPrevButton, false);
    pencilsNextButton = addSprite(phoneSprite, "Drawing_next_btn1.png", {425, 60}, 1, 110);
}

void Drawing_Screen::addPencils() {
    for (int i = 0; i < kPencils; ++i) {
        // assets: "Drawing_Screen_Pencil_%d.png" %d=1..10
        const std::string file = "Drawing_Screen_Pencil_" + std::to_string(i + 1) + ".png";
        eng::Sprite* pencil =
            addSprite(phoneSprite, file,
                      {kPencilX[static_cast<std::size_t>(i % kPencilsPerSet)], kPencilDownY},
                      kPencilScale, 101);
        pencil->setAnchorPoint({0.5f, 0});
        pencil->setTag(1);
        pencil->setVisible(i < kPencilsPerSet);
        pencils[static_cast<std::size_t>(i)] = pencil;
    }
    // The holder's front, twice: the pencils stand in it.
    addSprite(phoneSprite, "Drawing_top_part.png", {320, 148}, 1, 102);
    addSprite(phoneSprite, "Drawing_top_part.png", {320, 148}, 1, 102)->setAnchorPoint({0.5f, 1});
}

void Drawing_Screen::addPage() {
    const float scale = static_cast<float>(kPageScale * factorMin);
    const Vec2 at = pageFrame->getPosition() - Vec2{0, 15 * factorY};
    shownPage_ = Draw_Index;
    pageShape = addSprite(this, pagePicture(Draw_Index, 1), at, scale);

    // The canvas covers the page with its pixels on the window's, so a
    // finger's window point is the canvas point to paint.
    const eng::Rect page = pageShape->getBoundingBox();
    const Vec2 corner{std::floor(page.minX()), std::floor(page.minY())};
    const int width = static_cast<int>(std::ceil(page.maxX() - corner.x));
    const int height = static_cast<int>(std::ceil(page.maxY() - corner.y));
    paintCanvas = eng::PaintCanvas::create(std::max(width, 1), std::max(height, 1));
    paintCanvas->setAnchorPoint({0, 0});
    paintCanvas->setPosition(corner);
    paintCanvas->setMask(pageShape, kShapeThreshold);
    // Blank, it would add nothing: not drawing it spares the first frame
    // waiting on its clear.
    paintCanvas->setVisible(false);
    addChild(paintCanvas);

    pageOutline = addSprite(this, pagePicture(Draw_Index, 2), at, scale, 10);
}

// --- pencils -----------------------------------------------------------------------

void Drawing_Screen::Pencil_Animation_First() {
    raisePencil(0);
    for (int i = 0; i < kPencilsPerSet; ++i) pencils[static_cast<std::size_t>(i)]->setScale(0);
    showSet(0, 0);
}

void Drawing_Screen::Pencil_Animation_Call_Next() {
    hideSet(0);
    showSet(kPencilsPerSet, kSetGoes);
}

void Drawing_Screen::Pencil_Animation_Call_Prev() {
    hideSet(kPencilsPerSet);
    showSet(0, kSetGoes);
}

// Pencils first .. first + 4 pop up one after another; the first, third and
// fifth pop with a sound.
void Drawing_Screen::showSet(int first, double after) {
    for (int k = 0; k < kPencilsPerSet; ++k) {
        eng::Sprite* pencil = pencils[static_cast<std::size_t>(first + k)];
        pencil->stopActionByTag(kPencilMotionKey);
        pencil->setVisible(false);
        pencil->setScale(0);
        std::vector<eng::Action*> appear{kit::wait(after + 0.1 * (k + 1)), kit::show()};
        if (k % 2 == 0) appear.push_back(kit::call([this] { playSound(kPopSound); }));
        appear.push_back(kit::scaleTo(0.3, kPencilScale));
        pencil->runAction(tagged(kPencilMotionKey, kit::sequence(appear)));
    }
}

// Pencils first .. first + 4 shrink away from wherever they are; the first
// and the third pop.
void Drawing_Screen::hideSet(int first) {
    for (int k = 0; k < kPencilsPerSet; ++k) {
        eng::Sprite* pencil = pencils[static_cast<std::size_t>(first + k)];
        pencil->stopActionByTag(kPencilMotionKey);
        if (k == 0 || k == 2) playSound(kPopSound);
        pencil->runAction(
            tagged(kPencilMotionKey, kit::sequence({kit::scaleTo(kSetGoes, 0), kit::hide()})));
    }
}

// Pencil `index` stands up in its set and gives its colour.
void Drawing_Screen::raisePencil(int index) {
    const int first = index / kPencilsPerSet * kPencilsPerSet;
    for (int k = first; k < first + kPencilsPerSet; ++k)
        pencils[static_cast<std::size_t>(k)]->setPositionY(kPencilDownY);
    pencils[static_cast<std::size_t>(index)]->setPositionY(kPencilUpY);
    paintColour = kPencilColours[static_cast<std::size_t>(index)];
}

// --- step driver -------------------------------------------------------------------

void Drawing_Screen::settleThenDrive(double seconds) {
    awaitGesture(kit::Gesture::none());
    stopActionByTag(kSettleKey);
    runAction(tagged(kSettleKey, kit::after(seconds, [this] { HandMoveCall(); })));
}

// A pencil of the set in play that is not the raised one, from the middle on.
eng::Sprite* Drawing_Screen::pencilToPick() const {
    const int first = secondSet_ ? kPencilsPerSet : 0;
    for (int k = 2; k < 2 + kPencilsPerSet; ++k) {
        eng::Sprite* pencil = pencils[static_cast<std::size_t>(first + k % kPencilsPerSet)];
        if (pencil->getPositionY() != kPencilUpY) return pencil;
    }
    return pencils[static_cast<std::size_t>(first)];
}

void Drawing_Screen::HandMoveCall() {
    switch (step) {
        case Step::PickPencil:
        case Step::PickFromOtherSet:
            awaitGesture(kit::Gesture::tap(pencilToPick()));
            return;
        case Step::SwitchSet:
            awaitGesture(kit::Gesture::tap(secondSet_ ? pencilsPrevButton : pencilsNextButton));
            return;
        case Step::TurnPage:
            if (kit::isReady(nextPageButton)) {
                awaitGesture(kit::Gesture::tap(nextPageButton));
                return;
            }
            // The book stays on its last opening page: paint on.
            step = Step::FreePainting;
            [[fallthrough]];
        case Step::Paint:
        case Step::PaintAgain:
        case Step::FreePainting:
            awaitGesture(kit::Gesture::rub(pageShape));
            return;
    }
}

// --- touch rules -------------------------------------------------------------------

void Drawing_Screen::updateTouchPoints(const std::vector<eng::Touch*>& touches) {
    touchPoint = layerPointOf(touches);
    const Vec2 world = convertToWorldSpace(touchPoint);
    frameTouchPoint = pageFrame->convertToNodeSpace(world);
    phoneTouchPoint = phoneSprite->convertToNodeSpace(world);
}

bool Drawing_Screen::tapPhoneButton(eng::Sprite* button) const {
    return kit::isReady(button) && button->getBoundingBox().containsPoint(phoneTouchPoint);
}

void Drawing_Screen::onTouchesBegan(const std::vector<eng::Touch*>& touches) {
    updateTouchPoints(touches);
    strokeStart_ = paintCanvas->dotsPainted();
    if (tapBackButton(touchPoint)) return;
    if (saveButton->getBoundingBox().containsPoint(touchPoint)) {
        pressPulse(saveButton, factorMin);
        if (savePage()) playSound("Drawing_Save.mp3");
        return;
    }
    if (tapPhoneButton(nextPageButton)) {
        turnPage();
        return;
    }
    if (tapPhoneButton(deleteButton)) {
        pressPulse(deleteButton);
        playSound("10 - tools selcet.mp3");
        wipePage();
        return;
    }
    if (tapPhoneButton(pencilsNextButton)) {
        playSound("Object_Tap.mp3");
        pressPulse(pencilsNextButton);
        switchSet(true);
        return;
    }
    if (tapPhoneButton(pencilsPrevButton)) {
        playSound("Object_Tap.mp3");
        pressPulse(pencilsPrevButton);
        switchSet(false);
        return;
    }
    pickPencil();
}

void Drawing_Screen::turnPage() {
    pressPulse(nextPageButton);
    playSound("next.mp3");
    ++Draw_Index;
    wipePage();
    const float scale = static_cast<float>(kPageScale * factorMin);
    for (eng::Sprite* page : {pageShape, pageOutline}) {
        page->stopAllActions();
        page->setScale(0);
        page->runAction(kit::scaleTo(kPageGrows, scale));
    }
    pageShape->setTexture(pagePicture(Draw_Index, 1));
    pageOutline->setTexture(pagePicture(Draw_Index, 2));
    shownPage_ = Draw_Index;
    // Page 19 turns to page 1 with the following press.
    if (Draw_Index >= kPages) Draw_Index = 0;
    if (step == Step::TurnPage) {
        step = Step::FreePainting;
        settleThenDrive(kPageGrows);
    }
}

void Drawing_Screen::wipePage() {
    paintCanvas->wipe();
    paintCanvas->setVisible(false);
    strokeStart_ = 0;
}

// The page as the child sees it - its shape, the paint over it, the outline -
// cut to the page's box, transparent around the shape. The PNG is written
// whole or not at all, so a parent never finds half a picture.
bool Drawing_Screen::savePage() {
    eng::RenderTexture* picture =
        eng::RenderTexture::create(paintCanvas->pixelWidth(), paintCanvas->pixelHeight());
    if (!picture) return false;
    // The canvas lies on the page's box with its pixels on the window's.
    const eng::AffineTransform worldToPicture = paintCanvas->worldToNodeTransform();
    eng::Renderer& renderer = eng::Director::instance().renderer();
    picture->begin();
    picture->clear({0, 0, 0, 0});
    for (eng::Node* layer :
         {static_cast<eng::Node*>(pageShape), static_cast<eng::Node*>(paintCanvas),
          static_cast<eng::Node*>(pageOutline)})
        layer->visit(renderer, worldToPicture * layer->getParent()->nodeToWorldTransform());
    picture->end();
    return picture->saveToFile(savedPageFile(shownPage_), WritableFolder());
}

void Drawing_Screen::switchSet(bool toSecond) {
    setActive(pencilsNextButton, !toSecond);
    setActive(pencilsPrevButton, toSecond);
    secondSet_ = toSecond;
    if (toSecond)
        Pencil_Animation_Call_Next();
    else
        Pencil_Animation_Call_Prev();
    if (step == Step::SwitchSet) step = Step::PickFromOtherSet;
    settleThenDrive(kSetGoes + kSetAppears);
}

bool Drawing_Screen::pickPencil() {
    for (int i = 0; i < kPencils; ++i) {
        eng::Sprite* pencil = pencils[static_cast<std::size_t>(i)];
        if (!pencil->isVisible() || !pencil->getBoundingBox().containsPoint(phoneTouchPoint))
            continue;
        playSound("Pencil_Up.mp3");
        raisePencil(i);
        if (step == Step::PickPencil || step == Step::PickFromOtherSet) {
            step = step == Step::PickPencil ? Step::Paint : Step::PaintAgain;
            HandMoveCall();
        }
        return true;
    }
    return false;
}

void Drawing_Screen::onTouchesMoved(const std::vector<eng::Touch*>& touches) {
    updateTouchPoints(touches);
    paint(*touches.front());
}

// Dots from the finger's current point back to its previous one, where the
// finger is on the window: the points are window pixels already.
void Drawing_Screen::paint(const eng::Touch& touch) {
    touchProbe->setPosition(frameTouchPoint);
    if (!touchProbe->getBoundingBox().intersectsRect(paintArea->getBoundingBox())) return;
    const Vec2 now = paintCanvas->convertToNodeSpace(touch.getLocation());
    const Vec2 before = paintCanvas->convertToNodeSpace(touch.getPreviousLocation());
    paintCanvas->paintLine(now, before, brushRadius(), paintOf(paintColour));
    if (paintCanvas->dotsPainted() > 0) paintCanvas->setVisible(true);
}

// A stroke that laid paint moves the round on.
void Drawing_Screen::onTouchesEnded(const std::vector<eng::Touch*>& touches) {
    updateTouchPoints(touches);
    if (paintCanvas->dotsPainted() <= strokeStart_) return;
    if (step == Step::Paint) {
        step = Step::SwitchSet;
        HandMoveCall();
    } else if (step == Step::PaintAgain) {
        step = Step::TurnPage;
        HandMoveCall();
    }
}
