// The burger: the table is taken as a still picture with the burger on it,
// and the live burger is hidden. Every tap on the burger cuts a bite-shaped
// hole into the picture, through which the table without the burger shows.
// When the fourteen bite points are bitten the baby eats what is left of it
// in a few quick bites, crumbs flying, so no piece ever just vanishes; then
// the plate slides away and the story goes on to the fridge.
#include <algorithm>
#include <array>

#include "app/DataFolder.h"
#include "engine/director/Director.h"
#include "engine/render/RenderTexture.h"
#include "scenes/common/DragAndDrop.h"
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
constexpr float kBiteScale = 0.45f;
// The solid disc in the middle of "Eat_SP.png", in its pixels: a bite takes
// all of the burger within it.
constexpr float kBiteSolidRadius = 72;
// What is left is looked at on points this far apart (design units), and
// eaten cell by cell of a grid this many cells wide and high.
constexpr float kLeftoverSpacing = 2;
constexpr int kLeftoverCells = 3;
// When no more than this share of the burger shows, crumbs are left.
constexpr float kCrumbsOnly = 0.02f;
// The bare plate slides out to this design x, right of the window.
constexpr double kPlateLeaves = 0.65;
constexpr float kPlateGoesToX = 950;
static_assert((kLeftoverCells * kLeftoverCells + 1) * Eat_FoodScreenBaby::kLastBitesSeconds +
                      kPlateLeaves <=
                  Eat_FoodScreenBaby::kCelebrationSeconds,
              "the last bites and the plate are done before the story goes on");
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
    eraser = addSprite(this, "Eat_SP.png", {}, factorMin * kBiteScale, -1);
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
    step = Step::Biting;
    awaitNextBite();
}

// The dots are placed around the plate by the plate's own rule, so they lie
// on the burger on every window shape (a stretched plate on a tall window
// would otherwise leave the upper dots above the burger, out of reach).
void Eat_FoodScreenBaby::placeBiteDots() {
    const Vec2 plate = burgerPlate->getPosition();
    for (std::size_t i = 0; i < biteDots.size(); ++i) {
        biteDots[i] = addSprite(this, "DummyDot_1.png", centred(kNowhere), factorMin * 0.6f, 18000);
        setStage(biteDots[i], DotStage::Whole);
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
    for (eng::Sprite* dot : biteDots) setStage(dot, DotStage::Whole);
    biteCanvas->end();
    leftovers.take(burgerLayers(), kLeftoverSpacing * factorMin);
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
    if (step != Step::Biting) return;
    if (capturePending) CaptureState_Eat();
    if (!biteCanvas || !tapHitsBurger(touchPoint)) return;
    saveSnapshot();
    hideHand(hand);
    eraser->setPosition(touchPoint);
    cutBite();

    const eng::Rect bite = eraser->getBoundingBox();
    for (eng::Sprite* dot : biteDots) {
        const eng::Rect box = dot->getBoundingBox();
        if (stageOf<DotStage>(dot) != DotStage::Whole ||
            !(box.intersectsRect(bite) || box.containsPoint(touchPoint)))
            continue;
        setStage(dot, DotStage::Bitten);
        playSound("eat 2.mp3");
    }
    // Bites all over the burger may leave a bite point whole beside it: a
    // burger down to its crumbs is finished all the same.
    const bool eaten = std::all_of(
        biteDots.begin(), biteDots.begin() + kBitePoints,
        [](const eng::Sprite* dot) { return stageOf<DotStage>(dot) == DotStage::Bitten; });
    if (eaten || leftovers.share() <= kCrumbsOnly)
        finishBurger();
    else
        awaitNextBite();
}

void Eat_FoodScreenBaby::cutBite() {
    biteCanvas->begin();
    biteCanvas->setColorMask(false, false, false, true);
    biteCanvas->draw(eraser);
    biteCanvas->setColorMask(true, true, true, true);
    biteCanvas->end();
    eng::Director::instance().renderer().flush();
    leftovers.bite(*eraser);
}

// The next whole bite point, one with burger still around it first.
void Eat_FoodScreenBaby::awaitNextBite() {
    const auto first = biteDots.begin();
    const auto last = biteDots.begin() + kBitePoints;
    const auto whole = [](const eng::Sprite* dot) {
        return stageOf<DotStage>(dot) == DotStage::Whole;
    };
    auto next = std::find_if(first, last, [&](const eng::Sprite* dot) {
        return whole(dot) && leftovers.showsWithin(kit::screenBox(*dot));
    });
    if (next == last) next = std::find_if(first, last, whole);
    awaitGesture(next == last ? kit::Gesture::none() : kit::Gesture::tap(*next));
}

// The celebration starts with the last counted bite; the baby eats the
// rest meanwhile, and only a bare plate slides away.
void Eat_FoodScreenBaby::finishBurger() {
    step = Step::Finished;
    awaitGesture(kit::Gesture::none());
    playSound("done.mp3");
    celebrateAroundTheTable();
    runAction(kit::after(kCelebrationSeconds, [this] { CallNext_Task(); }));
    chew(0.25);
    std::vector<eng::Action*> bites;
    for (const feeding::Leftovers::Piece& piece : leftovers.pieces(kLeftoverCells, kLeftoverCells))
        bites.push_back(kit::after(kLastBitesSeconds, [this, piece] { eatLeftover(piece); }));
    bites.push_back(kit::after(kLastBitesSeconds, [this] { clearTheTable(); }));
    runAction(kit::sequence(bites));
}

// One bite wide enough for the whole piece, where it lies.
void Eat_FoodScreenBaby::eatLeftover(const feeding::Leftovers::Piece& piece) {
    eraser->setPosition(convertToNodeSpace(piece.centre));
    eraser->setScale(std::max(factorMin * kBiteScale, piece.radius / kBiteSolidRadius));
    cutBite();
    burst(eraser->getPosition(), "BurgerCrumbs.plist");
    playSound("eat 2.mp3");
    chew(0.25);
}

// The bare plate slides out to the right from where it stands.
void Eat_FoodScreenBaby::clearTheTable() {
    biteCanvas->setVisible(false);
    const Vec2 away{centred({kPlateGoesToX, 0}).x, burgerPlate->getPositionY()};
    burgerPlate->runAction(kit::sequence({kit::moveTo(kPlateLeaves, away), kit::hide()}));
}

std::vector<const eng::Sprite*> Eat_FoodScreenBaby::burgerLayers() const {
    std::vector<const eng::Sprite*> layers{burgerStack};
    for (std::size_t i = 0; i < layers.size(); ++i)
        for (const eng::Node* child : layers[i]->getChildren())
            if (const auto* layer = dynamic_cast<const eng::Sprite*>(child))
                layers.push_back(layer);
    return layers;
}
