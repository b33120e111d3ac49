// The burger: the table is taken as a still picture with the burger on it,
// and the live burger is hidden. Every tap on the burger cuts a bite-shaped
// hole into the picture, through which the table without the burger shows.
// When the fourteen bite points are bitten the plate slides away and the
// story goes on to the fridge.
#include <algorithm>
#include <array>

#include "app/DataFolder.h"
#include "engine/director/Director.h"
#include "engine/render/RenderTexture.h"
#include "scenes/common/KitActions.h"
#include "scenes/feeding/Eat_FoodScreenBaby.h"

using eng::Vec2;

namespace {
// Where the burger plate stands (design) and the bite points on the burger
// around it (design, measured at the design window).
constexpr Vec2 kPlateAt{320, 220};
constexpr std::array<Vec2, Eat_FoodScreenBaby::kBitePoints> kBitePointsAt{{{215, 332},
                                                                           {269, 373},
                                                                           {335, 379},
                                                                           {400, 360},
                                                                           {437, 312},
                                                                           {274, 300},
                                                                           {347, 308},
                                                                           {212, 261},
                                                                           {288, 234},
                                                                           {353, 239},
                                                                           {422, 245},
                                                                           {300, 168},
                                                                           {383, 176},
                                                                           {234, 193}}};
// Out of the window, where the spare dots wait.
constexpr Vec2 kNowhere{24500, 460};
}  // namespace

void Eat_FoodScreenBaby::layOutBurger() {
    burgerPlate =
        addSprite(this, "BurgerMakerScreen_plate.png", stretched(kPlateAt), factorMin * 0.6f);
    burgerStack = addSprite(burgerPlate, "BurgerMakerScreen_Burger_part_4.png", {278, 210});
    burgerPart2 = addSprite(burgerStack, "BurgerMakerScreen_Burger_part_2.png", {218, 185}, 0.965f);
    burgerPart3 = addSprite(burgerStack, "BurgerMakerScreen_Burger_part_3.png", {218, 170}, 0.965f);
    burgerPart5 = addSprite(burgerStack, "BurgerMakerScreen_Burger_part_5.png", {135, 200}, 1.15f);
    addSprite(burgerPart5, "BurgerMakerScreen_Burger_part_6.png", {245, 85}, 1.15f);
    burgerPart7 = addSprite(burgerStack, "BurgerMakerScreen_Burger_part_7.png", {218, 215});
    burgerPart8 = addSprite(burgerStack, "BurgerMakerScreen_Burger_part_8.png", {218, 305});
    placeBiteDots();
    eraser = addSprite(this, "Eat_SP.png", {}, factorMin * 0.45f, -1);
    eraser->setBlendFunc(eng::BlendFunc::holeCutting());
    biteCanvas = eng::RenderTexture::create(static_cast<int>(winSize.width),
                                            static_cast<int>(winSize.height));
    if (biteCanvas) {
        biteCanvas->setPosition({winSize.width / 2, winSize.height / 2});
        biteCanvas->setVisible(false);
        addChild(biteCanvas, 15);
    }
    // The still picture is taken in the frame after the scene's first (see
    // onEnter), which shows the live burger looking the same: the switch
    // then does not wait for the picture's pixels and the extra pass.
    capturePending = true;
    awaitNextBite();
}

// The dots are placed around the plate by the plate's own rule, so they lie
// on the burger on every window shape (a stretched plate on a tall window
// would otherwise leave the upper dots above the burger, out of reach).
void Eat_FoodScreenBaby::placeBiteDots() {
    const Vec2 plate = burgerPlate->getPosition();
    for (std::size_t i = 0; i < biteDots.size(); ++i) {
        biteDots[i] = addSprite(this, "DummyDot_1.png", centred(kNowhere), factorMin * 0.6f, 18000);
        biteDots[i]->setTag(kDotWhole);
        biteDots[i]->setOpacity(0);
        if (i < kBitePoints)
            biteDots[i]->setPosition(plate + (kBitePointsAt[i] - kPlateAt) * factorMin);
    }
}

void Eat_FoodScreenBaby::CaptureState_Eat() {
    capturePending = false;
    unschedule("captureBurger");
    if (!biteCanvas) return;
    biteCanvas->setVisible(true);
    biteCanvas->setPosition({winSize.width / 2, winSize.height / 2});
    biteCanvas->clear({0, 0, 0, 0});
    biteCanvas->begin();
    for (eng::Node* node : {static_cast<eng::Node*>(background), static_cast<eng::Node*>(chair),
                            static_cast<eng::Node*>(babyRoot), static_cast<eng::Node*>(table),
                            static_cast<eng::Node*>(burgerPlate)})
        biteCanvas->draw(node);
    for (eng::Sprite* dot : biteDots) dot->setTag(kDotWhole);
    biteCanvas->end();
    // Reading the picture back waits for the driver to draw it: the next
    // frame does that; a bite or leaving first saves it at once.
    snapshotUnsaved = true;
    if (isRunning()) schedule([this](float) { saveSnapshot(); }, "saveSnapshot", 0, 1);
    burgerStack->setVisible(false);
}

void Eat_FoodScreenBaby::saveSnapshot() {
    if (!snapshotUnsaved || !biteCanvas) return;
    snapshotUnsaved = false;
    unschedule("saveSnapshot");
    // Nothing waits for the file and nothing reads it back here.
    biteCanvas->saveToFileInBackground("screeshot.png", WritableFolder());  // assets: ignore
}

void Eat_FoodScreenBaby::onEnter() {
    kit::SceneKit::onEnter();
    // Entered in the switch frame, so these first run in the frame after.
    if (capturePending) schedule([this](float) { CaptureState_Eat(); }, "captureBurger", 0, 1);
    if (snapshotUnsaved) schedule([this](float) { saveSnapshot(); }, "saveSnapshot", 0, 1);
}

void Eat_FoodScreenBaby::onExit() {
    saveSnapshot();
    kit::SceneKit::onExit();
}

bool Eat_FoodScreenBaby::tapHitsBurger(Vec2 layerPoint) const {
    if (burgerPlate->getBoundingBox().containsPoint(layerPoint)) return true;
    const Vec2 inStack = burgerStack->convertToNodeSpace(convertToWorldSpace(layerPoint));
    const std::array<const eng::Sprite*, 5> layers{burgerPart2, burgerPart3, burgerPart5,
                                                   burgerPart7, burgerPart8};
    return std::any_of(layers.begin(), layers.end(), [&](const eng::Sprite* layer) {
        return layer->getBoundingBox().containsPoint(inStack);
    });
}

void Eat_FoodScreenBaby::biteBurger() {
    if (capturePending) CaptureState_Eat();
    if (!biteCanvas || !biteCanvas->isVisible() || !tapHitsBurger(touchPoint)) return;
    saveSnapshot();
    hideHand(hand);
    eraser->setPosition(touchPoint);
    biteCanvas->begin();
    biteCanvas->setColorMask(false, false, false, true);
    biteCanvas->draw(eraser);
    biteCanvas->setColorMask(true, true, true, true);
    biteCanvas->end();
    eng::Director::instance().renderer().flush();

    const eng::Rect bite = eraser->getBoundingBox();
    for (eng::Sprite* dot : biteDots) {
        const eng::Rect box = dot->getBoundingBox();
        if (dot->getTag() != kDotWhole ||
            !(box.intersectsRect(bite) || box.containsPoint(touchPoint)))
            continue;
        dot->setTag(kDotBitten);
        playSound("eat 2.mp3");
    }
    const bool eaten =
        std::all_of(biteDots.begin(), biteDots.begin() + kBitePoints,
                    [](const eng::Sprite* dot) { return dot->getTag() == kDotBitten; });
    if (eaten)
        finishBurger();
    else
        awaitNextBite();
}

void Eat_FoodScreenBaby::awaitNextBite() {
    const auto whole =
        std::find_if(biteDots.begin(), biteDots.begin() + kBitePoints,
                     [](const eng::Sprite* dot) { return dot->getTag() == kDotWhole; });
    awaitGesture(whole == biteDots.begin() + kBitePoints ? kit::Gesture::none()
                                                         : kit::Gesture::tap(*whole));
}

void Eat_FoodScreenBaby::finishBurger() {
    awaitGesture(kit::Gesture::none());
    burgerPlate->setPosition(centred({320, 280}));
    burgerPlate->runAction(kit::sequence({kit::moveTo(0.65, centred({950, 280})), kit::hide()}));
    biteDots[0]->setTag(kBurgerFinished);
    biteCanvas->setVisible(false);
    playSound("done.mp3");
    celebrateAroundTheTable();
    runAction(kit::after(2, [this] { CallNext_Task(); }));
    chew(0.25);
}
