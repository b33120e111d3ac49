/*
 * Runs a cooking scene as a chain of steps held in `step`: cutting, stove, pieces into the pot,
 * stirring, pouring, hand-off. Touch handlers act only in the steps that wait for the child, and
 * they set the next step before starting its animation. When an animation ends it calls
 * HandMoveCall, which reads the step just finished, moves on and starts what follows. The cutting
 * itself is left to the shared board, which gets Call_Soup as the way out. Stirring is the
 * exception: it is counted move by move, and the last fade of the soup continues the chain.
 */
#include "scenes/cooking/VegCuttingScreen.h"

#include <array>
#include <string>

#include "app/Story.h"
#include "engine/actions/Intervals.h"
#include "engine/director/Director.h"
#include "engine/events/Touch.h"
#include "engine/nodes/Scene.h"
#include "engine/services/AudioPlayer.h"
#include "scenes/common/KitActions.h"

using eng::Vec2;

namespace {
constexpr const char* kToolSound = "10 - tools selcet.mp3";
// Only the bounding box of this picture matters here: the sprites made from it are fully
// transparent and serve as the pot's target area and the tip of the stirring tool.
constexpr const char* kHitBox = "Hand1_1.png";
constexpr Vec2 kFarAway{10000, 10000};
constexpr float kKnifeLiftHeight = 250;

// The eight pieces on the plate, in the order they are made; each flies into
// the pot at the pour, three of them with the tool sound (after a delay, or
// none when negative). Each vegetable's two halves lie side by side, a little
// apart, all inside the plate's rim.
struct Piece {
    const char* picture;
    // In the plate's own space, since the pieces are its children.
    Vec2 onPlate;
    float rotation;
    // Also in the plate's space: the pieces stay children of the plate while they fly, so moving
    // or turning the plate shifts where they land.
    Vec2 intoPot;
    double soundAfter;
};
// Any negative value would do, as the pour tests for >= 0; a delay of 0 still plays the sound,
// right after the piece has landed.
constexpr double kSilent = -1;
// The piece pictures are drawn for the falling game; eight of them fit on
// the plate at this scale.
constexpr float kPieceScale = 0.72f;
// The order matters beyond this table: kVegetables refers to these rows by index, and `pieces` is
// filled in the same order. The corn's second half comes before its first, which is why the corn
// row there reads 7, 6.
constexpr std::array<Piece, 8> kPieces{{
    {"VegitableCutting_Carrot_Pices_1.png", {98, 160}, -5, {320, -20}, 0},
    {"VegitableCutting_Carrot_Pices_2.png", {170, 165}, -5, {340, -20}, kSilent},
    {"VegitableCutting_Brocoli_Pices_1.png", {54, 112}, -4, {360, -20}, 0.1},
    {"VegitableCutting_Brocoli_Pices_2.png", {104, 112}, 4, {310, -20}, kSilent},
    {"VegitableCutting_Tomato_Pices_1.png", {168, 104}, -6, {330, -20}, kSilent},
    {"VegitableCutting_Tomato_Pices_2.png", {216, 106}, 6, {350, -20}, kSilent},
    {"VegitableCutting_Makai_Pices_2.png", {172, 62}, 4, {370, -20}, 0.15},
    {"VegitableCutting_Makai_Pices_1.png", {110, 58}, 4, {300, -20}, kSilent},
}};
// Indexes into kPieces of each vegetable's first and second piece.
struct Vegetable {
    const char* leftHalf;
    const char* rightHalf;
    std::size_t firstPiece;
    std::size_t secondPiece;
};
constexpr std::array<Vegetable, 4> kVegetables{{
    {"VegitableCutting_Carrot_Full_1.png", "VegitableCutting_Carrot_Full_2.png", 0, 1},
    {"VegitableCutting_Brocali_Full_1.png", "VegitableCutting_Brocali_Full_2.png", 2, 3},
    {"VegitableCutting_Tomato_Full_1.png", "VegitableCutting_Tomato_Full_2.png", 4, 5},
    {"VegitableCutting_Corn_Full_1.png", "VegitableCutting_Corn_Full_2.png", 7, 6},
}};

// How the water and vegetables fade out and the soup in as the stirring goes on.
struct StirFade {
    // The exact number of counted moves at which this stage starts, not a minimum.
    int count;
    std::uint8_t waterAndVegetables;
    std::uint8_t soup;
};
// Opacities run from 0 to 255. At move 30 the water and vegetables go to 155 and the soup to 100;
// nothing changes again until move 50. One row has to reach kStirsForSoup, because that row ends
// the stirring; without it the story would stay there.
constexpr std::array<StirFade, 4> kStirFades{{
    {30, 155, 100},
    {50, 100, 160},
    {75, 30, 200},
    {VegCuttingScreen::kStirsForSoup, 0, 255},
}};
constexpr double kStirFadeSeconds = 1.5;

constexpr kit::VesselLayers kSoupBowl{
    "Soup_bowl_back.png", "Soup_Liquide.png", "Soup_bowl_top_part.png", 212, {212, 160}};

// One round takes 4.5 seconds: flatter, then narrower, then back to even. The scales are absolute,
// so they replace the scale the sprite was created with. Each call makes a new action, one for
// each sprite that wobbles.
eng::Action* wobble() {
    return kit::forever({eng::ScaleTo::create(1.5, 1, 0.85f), eng::ScaleTo::create(1.5, 0.85f, 1),
                         kit::scaleTo(1.5, 1)});
}
}  // namespace

VegCuttingScreen* VegCuttingScreen::create() {
    return createLayer<VegCuttingScreen>();
}

eng::Scene* VegCuttingScreen::createScene() {
    return createSceneWith<VegCuttingScreen>();
}

// The order counts: the pieces need the plate as their parent, and the food list needs the
// finished pieces.
bool VegCuttingScreen::build() {
    style.smoke = {50, false, 2.5};

    addBannerPlaceholder();
    background = addFullScreen("Vegitable_Cuttingbg.png");
    addBackButton({65, 981}, 1000);
    cutting.addPlate();
    addPieces();
    cutting.addBoard();
    for (eng::Sprite** box : {&potZone, &toolTip}) {
        *box = addSprite(this, kHitBox, kFarAway, factorMin * 0.6f, 100);
        (*box)->setColor(eng::Color3B::black());
        (*box)->setOpacity(0);
    }

    std::vector<kit::CuttingBoard::Food> foods;
    for (const Vegetable& veg : kVegetables)
        foods.push_back(
            {veg.leftHalf, veg.rightHalf, pieces[veg.firstPiece], pieces[veg.secondPiece]});
    cutting.start({std::move(foods), kKnifeLiftHeight, [this] { Call_Soup(); }});
    return true;
}

// Keeps pieces[i] matched to kPieces[i], which both the food list and the pour rely on. The pieces
// start hidden.
void VegCuttingScreen::addPieces() {
    for (const Piece& piece : kPieces) {
        eng::Sprite* sprite = addSprite(cutting.plate, piece.picture, piece.onPlate, kPieceScale);
        sprite->setRotation(piece.rotation);
        sprite->setVisible(false);
        pieces.push_back(sprite);
    }
}

// --- the stove -----------------------------------------------------------------------

void VegCuttingScreen::Call_Soup() {
    // From here on onTouchesBegan uses `stove`, so the stove has to be created within this same
    // call, before another touch can arrive.
    step = Step::StoveComing;
    cutting.clearAway();
    // The plate is only hidden, not removed: switchStoveOn brings it back with the pieces on it.
    cutting.plate->runAction(kit::sequence({kit::moveTo(0.65, centred({-500, 680})), kit::hide()}));
    addStove();
    stove->setPosition(centred({950, 320}));
    stove->runAction(kit::sequence({kit::wait(0.2), kit::moveTo(0.65, centred({320, 320})),
                                    kit::call(this, &VegCuttingScreen::HandMoveCall)}));
}

// Everything hangs off the stove, and the pot's contents off the pot, so moving the stove or
// tilting the pot carries them along. Their bounding boxes are therefore in the parent's space,
// not the layer's.
void VegCuttingScreen::addStove() {
    stove = addSprite(this, "SoupScreen_stove.png", {}, factorMin * 0.9f);
    // The text doubles as the counter that Call_TempChaneg reads back, so it must start as a
    // number.
    tempLabel = eng::Label::create("00", "DS-DIGIB.TTF", 95);
    tempLabel->setPosition({290, 130});
    tempLabel->setTextColor({255, 255, 255});
    stove->addChild(tempLabel);
    pot = addSprite(stove, "SoupScreen_Bowl_back_part_with_shadow.png", {310, 395});
    potWater = addSprite(pot, "SoupScreen_water.png", {197, 170}, 0.9f);
    potWater->runAction(wobble());
    potVegetables = addSprite(pot, "SoupScreen_Vegitable.png", {197, 155}, 0.9f);
    potVegetables->setVisible(false);
    potSoup = addSprite(pot, "SoupScreen_soup.png", {197, 170});
    potSoup->setOpacity(0);
    potSoup->runAction(wobble());
    pourStream = addSprite(pot, "FoodScreen_New_Soup_flow_01.png", {-9, 200}, 1, 5);
    kit::animateStream(pourStream, "FoodScreen_New_Soup_flow_02.png",
                       "FoodScreen_New_Soup_flow_03.png", "FoodScreen_New_Soup_flow_01.png");
    // An invisible touch area over the stove, borrowing the soup picture for its size.
    knobZone = addSprite(stove, "SoupScreen_soup.png", {470, 140});
    knobZone->setScale(0.5f, 0.8f);
    knobZone->setOpacity(0);
    potFront = addSprite(pot, "SoupScreen_bowl_top_part.png", {210, 90});
    style.smokeParent = potWater;
}

// The first call shows 5 at once, and each later one comes a second after the last. At 55 it books
// one more call, which shows 60 and books none, so the count ends 11 seconds after it began,
// whatever the stirring does.
void VegCuttingScreen::Call_TempChaneg() {
    const int degrees = std::stoi(tempLabel->getString()) + 5;
    tempLabel->setString(std::to_string(degrees));
    if (degrees <= 59) runAction(kit::after(1, [this] { Call_TempChaneg(); }));
}

// --- step driver -----------------------------------------------------------------------

void VegCuttingScreen::HandMoveCall() {
    // Steps that wait for the child have no case below, so a call during one of them changes
    // nothing but touch.
    setTouchEnabled(true);
    switch (step) {
        case Step::StoveComing:
            step = Step::AwaitSwitch;
            cutting.board->setLocalZOrder(5);
            cutting.pointBetween(kit::Gesture::tap(knobZone), {400, 35}, {435, 35}, 0.35);
            return;
        case Step::PlateComing:
            // Set before the work starts, so that the callback at its end finds the right step.
            step = Step::PiecesIntoPot;
            pourPiecesIntoPot();
            return;
        case Step::PiecesIntoPot:
            step = Step::ToolComing;
            bringStirTool();
            return;
        case Step::ToolComing:
            step = Step::AwaitTool;
            // The pot's target area gets its real size and place only now, just before the tool
            // can be taken.
            potZone->setScale(factorMin * 1.35f);
            potZone->setPosition(centred({320, 485}));
            // The hand carries the tool from its rest into the pot and back.
            cutting.pointBetween(kit::Gesture::drag(stirTool, potZone), {420, 400}, {220, 300},
                                 0.65);
            return;
        case Step::Stirring:
            step = Step::ToolLeaving;
            awaitGesture(kit::Gesture::none());
            stirTool->runAction(
                kit::sequence({kit::moveTo(0.65, centred({880, 495})), kit::hide()}));
            // The wait runs on the screen beside the tool's 0.65 second exit, so the bowl comes
            // about 1.35 seconds after the tool is gone.
            runAction(kit::after(2, [this] { HandMoveCall(); }));
            return;
        case Step::ToolLeaving:
            step = Step::BowlComing;
            bringBowl();
            return;
        case Step::BowlComing:
            step = Step::AwaitPour;
            cutting.pointBetween(kit::Gesture::tap(pot), {220, 300}, {265, 300}, 0.4);
            return;
        case Step::Pouring:
            step = Step::HandedOver;
            handOff(story::next(StoryStep::AfterVegCutting));
            return;
        default:
            return;
    }
}

// Each piece waits 0.7 seconds, jumps for 0.3 and hides. The vegetables in the pot appear after 1
// second, just as the pieces vanish, so the swap looks like one movement.
void VegCuttingScreen::pourPiecesIntoPot() {
    awaitGesture(kit::Gesture::none());
    cutting.hideHand();
    cutting.tipPlate(675, 0.31);
    for (std::size_t i = 0; i < kPieces.size(); ++i) {
        std::vector<eng::Action*> flight{
            kit::wait(0.7), eng::JumpTo::create(0.3, kPieces[i].intoPot, 850, 1), kit::hide()};
        // The delay counts from the landing: 0.1 plays about 1.1 seconds after the pour began.
        if (kPieces[i].soundAfter >= 0)
            flight.push_back(kit::after(kPieces[i].soundAfter, [this] { playSound(kToolSound); }));
        pieces[i]->runAction(kit::sequence(flight));
    }
    potVegetables->runAction(kit::sequence(
        {kit::wait(1), kit::show(), kit::call(this, &VegCuttingScreen::HandMoveCall)}));
}

void VegCuttingScreen::bringStirTool() {
    awaitGesture(kit::Gesture::none());
    // A child of the layer, so its box can be tested against the touch point directly.
    stirTool = addSprite(this, "Collect_ToolsScreen_Tools_5.png", centred({895, 620}), factorMin);
    stirTool->setRotation(65);
    stirTool->runAction(kit::sequence({kit::moveTo(0.35, centred({545, 620})),
                                       kit::call(this, &VegCuttingScreen::HandMoveCall)}));
}

void VegCuttingScreen::bringBowl() {
    awaitGesture(kit::Gesture::none());
    bowl = bringVessel(*this, kSoupBowl, factorMin * 0.45f, 620, [this] { HandMoveCall(); });
    stopAllSounds();
}

// --- touch rules -----------------------------------------------------------------------

void VegCuttingScreen::onTouchesBegan(const std::vector<eng::Touch*>& touches) {
    touchPoint = layerPointOf(touches);
    const Vec2 world = convertToWorldSpace(touchPoint);
    if (tapBackButton(touchPoint)) return;
    if (step == Step::Cutting) {
        cutting.touch(cutting.board->convertToNodeSpace(world));
        return;
    }
    // The knob and the pot are children of the stove, so their boxes are compared in its space;
    // the stove's own box uses the layer point.
    const Vec2 stovePoint = stove->convertToNodeSpace(world);
    switch (step) {
        case Step::AwaitSwitch:
            if (knobZone->getBoundingBox().containsPoint(stovePoint)) switchStoveOn();
            return;
        case Step::AwaitTool:
            if (stirTool->getBoundingBox().containsPoint(touchPoint)) takeStirTool();
            return;
        case Step::AwaitPour:
            if (pot->getBoundingBox().containsPoint(stovePoint) ||
                stove->getBoundingBox().containsPoint(touchPoint))
                pourIntoBowl();
            return;
        default:
            return;
    }
}

void VegCuttingScreen::switchStoveOn() {
    eng::Sprite* plate = cutting.plate;
    plate->setPosition(centred({-500, 680}));
    plate->runAction(kit::sequence({kit::show(), kit::moveTo(0.65, centred({140, 680})),
                                    kit::call(this, &VegCuttingScreen::HandMoveCall)}));
    // Leaving AwaitSwitch makes further taps on the knob do nothing.
    step = Step::PlateComing;
    playSound(kToolSound);
    awaitGesture(kit::Gesture::none());
    cutting.hideHand();
    // Two puffs at once, then again every 3 seconds, running alongside the wobble.
    potWater->runAction(kit::forever({kit::call([this] {
                                          smoke({125, 70}, "smoke1.plist");
                                      }),
                                      kit::call([this] {
                                          smoke({135, 70}, "smoke1.plist");
                                      }),
                                      kit::wait(3)}));
}

// The step change also keeps a second tap from starting a second temperature count.
void VegCuttingScreen::takeStirTool() {
    step = Step::Stirring;
    Call_TempChaneg();
    playSound(kToolSound);
}

void VegCuttingScreen::onTouchesMoved(const std::vector<eng::Touch*>& touches) {
    if (step != Step::Stirring) return;
    touchPoint = layerPointOf(touches);
    stir();
}

// Each move of the taken tool whose tip is in the pot counts; the soup comes
// in stages and is done at the hundredth. The hand shows the way into the pot
// until the first counted move; from there on the child stirs.
void VegCuttingScreen::stir() {
    stirTool->setPosition(touchPoint);
    // The tip sits down and to the left of the finger. With factorMin at 1, a touch at (400, 500)
    // puts it at (320, 445).
    toolTip->setPosition(touchPoint + Vec2{-80 * factorMin, -55 * factorMin});
    if (!toolTip->getBoundingBox().intersectsRect(potZone->getBoundingBox())) return;
    if (++stirCount == 1) {
        cutting.hideHand();
        awaitGesture(kit::Gesture::circle(potZone));
    }
    for (const StirFade& fade : kStirFades) {
        // The count rises by one per counted move, so no row is skipped and none fires twice.
        // Moves after the hundredth still carry the tool but match no row.
        if (stirCount != fade.count) continue;
        potVegetables->runAction(kit::fadeTo(kStirFadeSeconds, fade.waterAndVegetables));
        potWater->runAction(kit::fadeTo(kStirFadeSeconds, fade.waterAndVegetables));
        if (fade.count < kStirsForSoup) {
            potSoup->runAction(kit::fadeTo(kStirFadeSeconds, fade.soup));
            return;
        }
        // The step stays Stirring until the soup's 1.5 second fade ends; only then does
        // HandMoveCall send the tool away.
        awaitGesture(kit::Gesture::none());
        potSoup->runAction(
            kit::sequence({kit::fadeTo(kStirFadeSeconds, fade.soup), kit::call([this] {
                               const Vec2 at = stove->getPosition();
                               burst({at.x, at.y + 150 * factorMin}, "starSuccess.plist");
                           }),
                           kit::call(this, &VegCuttingScreen::HandMoveCall),
                           kit::call([this] { playSound("particle.mp3"); })}));
    }
}

void VegCuttingScreen::pourIntoBowl() {
    // Set first, so a second tap cannot start another pour.
    step = Step::Pouring;
    stove->setLocalZOrder(5);
    awaitGesture(kit::Gesture::none());
    cutting.hideHand();
    playSound("button_click.mp3");
    kit::runPour(*this, {pot, {280, 795}, -70, {310, 395}, potSoup, pourStream, bowl.liquid});
    stove->runAction(
        kit::sequence({kit::wait(2.25), kit::moveTo(0.45, centred({850, 320})), kit::hide()}));
    // Stove and bowl both wait 2.25 seconds. The stove is gone at 2.7 and the bowl arrives,
    // enlarged, at 2.75, so the hand-off follows the later of the two.
    bowl.back->runAction(kit::sequence({kit::wait(2.25),
                                        kit::together({kit::moveTo(0.5, centred({320, 380})),
                                                       kit::scaleTo(0.5, factorMin * 0.85f)}),
                                        kit::call(this, &VegCuttingScreen::HandMoveCall)}));
}

// Lifting the finger ends nothing: the step and the stir count stay, and the next drag, wherever
// it starts, goes on stirring.
void VegCuttingScreen::onTouchesEnded(const std::vector<eng::Touch*>& /*touches*/) {}
