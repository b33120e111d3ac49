/*
 * Runs a touch game as a fixed chain of steps: rubbish is dragged into a bin, tools onto their
 * outlines, a towel rubs dust off, a bottle sprays foam over two stains, and a wiper rubs foam and
 * stains away before the next button appears. The touch handlers act according to the current
 * step. Finished drags, rubs and slides lead back to HandMoveCall, which looks at what is still
 * left, then asks for the next gesture or moves step on. rubZone is the probe box shared by
 * spraying and rubbing, and dragging holds the piece or tool under the finger.
 */
#include "scenes/cleaning/KitchenCleaning.h"

#include <algorithm>
#include <optional>
#include <string>

#include "app/Story.h"
#include "engine/actions/Intervals.h"
#include "engine/events/Touch.h"
#include "engine/nodes/Scene.h"
#include "scenes/common/KitActions.h"
#include "scenes/common/NextButton.h"
#include "scenes/common/NumberedPicture.h"
#include "scenes/common/SpriteFlags.h"

using eng::Vec2;

namespace {
constexpr const char* kPickUp = "tools_selcet.mp3";
constexpr const char* kThrow = "itemThrow.mp3";
// The bin's place on the counter and where it waits before sliding in.
constexpr Vec2 kBinAt{510, 50};
constexpr Vec2 kBinStart{850, 50};
// Where the pieces land in the bin (design points, taken relative to the
// bin so they stay in it on every window shape).
constexpr std::array<Vec2, KitchenCleaning::kRubbishPieces> kBinSlots{
    {{495, 195}, {475, 205}, {475, 215}, {525, 195}, {535, 190}, {545, 185}}};
// The opening of the bin above its foot, and its hit box's size in bin pictures.
constexpr Vec2 kMouthAbove{10, 165};
// The mouth is turned by 90 degrees in addBin, so this factor, applied along the picture's width,
// ends up as the upright side of the hit box, and kMouthHigh as its side across the screen.
constexpr float kMouthWide = 0.25f;
constexpr float kMouthHigh = 0.5f;

constexpr std::array<Vec2, KitchenCleaning::kRubbishPieces> kRubbishAt{
    {{118, 286}, {139, 682}, {397, 344}, {175, 155}, {466, 676}, {329, 114}}};

// Where and how tilted a tool lies at the start. The tilt lasts until the tool is picked up, and
// comes back if the tool is let go away from its outline.
struct Pose {
    Vec2 at;
    float rotation;
};
constexpr std::array<Pose, KitchenCleaning::kToolCount> kToolsAt{
    {{{232, 309}, 90}, {{75, 200}, -90}, {{195, 75}, 70}, {{325, 700}, -70}}};
// Each tool's outline on the stand: its x from the stand's centre, all of
// them this far below it (factorMin units).
constexpr std::array<float, KitchenCleaning::kToolCount> kOutlineX{-81, -29, 24, 78};
constexpr float kOutlineBelow = 50;

// One patch of dust in design points. Its scale is multiplied by factorMin, so 1.25 in a window
// with factorMin 0.8 gives a sprite scale of 1.
struct DustSpot {
    const char* picture;
    Vec2 at;
    float scale;
};
constexpr std::array<DustSpot, KitchenCleaning::kDustSpots> kDust{{
    {"Kitchen_Cleaning_Dust_1.png", {375, 875}, 1},
    {"Kitchen_Cleaning_Dust_1.png", {450, 825}, 1},
    {"Kitchen_Cleaning_Dust_5.png", {115, 545}, 1},
    {"Kitchen_Cleaning_Dust_5.png", {460, 480}, 1.25f},
    {"Kitchen_Cleaning_Dust_5.png", {185, 245}, 1.5f},
    {"Kitchen_Cleaning_Dust_7.png", {400, 290}, 1.5f},
    {"Kitchen_Cleaning_Dust_5.png", {270, 725}, 1.25f},
    {"Kitchen_Cleaning_Dust_5.png", {500, 130}, 1.25f},
}};

// The cleaning tools come to the counter and leave to the right.
constexpr Vec2 kCleanerStart{1000, 250};
constexpr Vec2 kCleanerAt{420, 300};
constexpr Vec2 kCleanerGone{1000, 500};
// The spray bottle's nozzle from the finger, and where the bottle rests
// while a stain's foam grows (from that stain; factorMin units).
constexpr Vec2 kNozzle{-40, 70};
constexpr Vec2 kSprayRestA{60, -58};
constexpr Vec2 kSprayRestB{55, -60};

// Which of `sprites` is `node`, if any.
template <std::size_t N>
std::optional<std::size_t> indexOf(const std::array<eng::Sprite*, N>& sprites,
                                   const eng::Node* node) {
    const auto it = std::find(sprites.begin(), sprites.end(), node);
    // Without the null test an empty hand could match an array slot that is itself null and pass
    // for a held piece.
    if (!node || it == sprites.end()) return std::nullopt;
    return static_cast<std::size_t>(it - sprites.begin());
}

}  // namespace

KitchenCleaning* KitchenCleaning::create() {
    return createLayer<KitchenCleaning>();
}

eng::Scene* KitchenCleaning::createScene() {
    return createSceneWith<KitchenCleaning>();
}

// Builds all sprites up front and hides the ones for later steps, so the steps only show, move and
// hide them. Order counts here: addTools reads the stand's position for its outlines, and addBin
// works out the landing slots from the bin's resting place before the bin is moved out to its
// start.
bool KitchenCleaning::build() {
    background = addFullScreen("Kitchen_Cleaning_bg.png");
    addBackButton({55, 981}, 1);
    nextButton = kit::addNextButton(this, stretched({595, 981}), factorMin, 1);
    // A probe whose bounding box does the hit tests for spraying and rubbing. It is transparent
    // and parked far to the side, so it touches nothing until spray or rub moves it to the finger.
    rubZone = addSprite(this, "Fridge_DustFruit_6.png", {50000, 65}, 0.4f * factorMin);
    rubZone->setOpacity(0);
    toolStand = addSprite(this, "Kitchen_CleaningStand.png", stretched({150, 880}), factorMin);
    addStains();
    addDust();
    washTool = addSprite(this, "Kitchen_Cleaning_Wash_tool_1.png", stretched(kCleanerStart),
                         factorMin, 300);
    washTool->setVisible(false);
    sprayBottle = addSprite(this, "Kitchen_Cleaning_wash_Bottol.png", stretched(kCleanerStart),
                            factorMin, 300);
    sprayBottle->setRotation(-30);
    sprayBottle->setVisible(false);
    stainB = addSprite(this, "Kitchen_Cleaning_Liquaid_1.png", stretched({180, 250}),
                       1.5f * factorMin, 3);
    // Scale 0 shrinks the foam's bounding box to a point at the stain's centre. That is why the
    // nozzle has to cover the centre itself, and the foam can later grow out of it.
    foamB = addSprite(this, "Kitchen_Cleaning_LiquidRemover.png", stretched({180, 250}), 0, 3);
    foamB->setVisible(false);
    foamB->setTag(kUnsprayed);
    addRubbish();
    addTools();
    addBin();
    hand = addSprite(this, "Indication_Hand.png", stretched({1060, 55}), factorMin, 401);
    hand->setVisible(false);
    towel = addSprite(this, "Bath_RoomScreen_Towel.png", stretched({1060, 100}), factorMin, 9);
    towel->setVisible(false);

    step = Step::Rubbish;
    // The bin goes to its start only now, with slots and mouth already fixed for the resting
    // place. The action then slides it in for one second, starts the rings and pulses, and gives
    // the first hint last.
    bin->setPosition(stretched(kBinStart));
    bin->runAction(kit::sequence({kit::show(), kit::moveTo(1, stretched(kBinAt)),
                                  kit::call([this] { playSound("swap.mp3"); }),
                                  kit::call(this, &KitchenCleaning::setUpRubbish),
                                  kit::call(this, &KitchenCleaning::HandMoveCall)}));
    story::arrive(SceneId::Kitchen);
    return true;
}

// --- layout ----------------------------------------------------------------------

void KitchenCleaning::addStains() {
    // Stain and foam share one position, so the foam grows exactly over its stain and both can be
    // faded together. The other pair is added in build with z-order 3, above the dust and rubbish
    // at 2.
    stainA =
        addSprite(this, "Kitchen_Cleaning_Liquaid_2.png", stretched({513, 645}), 0.9f * factorMin);
    foamA = addSprite(this, "Kitchen_Cleaning_LiquidRemover.png", stretched({513, 645}), 0);
    foamA->setVisible(false);
    foamA->setTag(kUnsprayed);
}

void KitchenCleaning::addDust() {
    for (std::size_t k = 0; k < kDustSpots; ++k)
        dust[k] = addSprite(this, kDust[k].picture, stretched(kDust[k].at),
                            kDust[k].scale * factorMin, 2);
}

void KitchenCleaning::addRubbish() {
    for (std::size_t k = 0; k < kRubbishPieces; ++k) {
        // assets: %d=1..6
        rubbish[k] = addSprite(this, kit::numberedPicture("Kitchen_Cleaning_Kachro_%d.png", k),
                               stretched(kRubbishAt[k]), factorMin, 2);
        const eng::Size size = rubbish[k]->getContentSize();
        // The ring is a child of the piece, so it follows the drag and the pulse without code of
        // its own. Half the content size is the piece's centre in the piece's own coordinates.
        rings[k] =
            addSprite(rubbish[k], "CircleDotted_Indicator.png", {size.width / 2, size.height / 2});
        rings[k]->setVisible(false);
    }
}

void KitchenCleaning::addTools() {
    for (std::size_t k = 0; k < kToolCount; ++k) {
        // assets: %d=1..4
        tools[k] = addSprite(this, kit::numberedPicture("Kitchen_Cleaning_Tools_%d.png", k),
                             stretched(kToolsAt[k].at), factorMin, 2);
        tools[k]->setRotation(kToolsAt[k].rotation);
    }
    const Vec2 stand = toolStand->getPosition();
    for (std::size_t k = 0; k < kToolCount; ++k) {
        // An outline is the tool's own picture tinted black, upright on the stand. For a stand at
        // (150, 880) and factorMin 1 the first one sits at (69, 830).
        outlines[k] =
            addSprite(this, tools[k]->getFileName(),
                      {stand.x + kOutlineX[k] * factorMin, stand.y - kOutlineBelow * factorMin},
                      factorMin, 2);
        outlines[k]->setVisible(false);
        outlines[k]->setColor(eng::Color3B::black());
        // The blinking between opacity 70 and 180 runs from the start, even while the outline is
        // hidden, so pickTool has only to make it visible.
        outlines[k]->runAction(kit::forever({kit::fadeTo(0.35, 70), kit::fadeTo(0.35, 180)}));
    }
}

void KitchenCleaning::addBin() {
    bin = addSprite(this, "Fridge_DustBin_1.png", stretched(kBinAt), factorMin, 10);
    // The anchor at the bottom centre makes the bin's position its foot, which is what kMouthAbove
    // is measured from.
    bin->setAnchorPoint({0.5f, 0});
    const Vec2 binAt = bin->getPosition();
    // The offset from the bin is scaled by factorMin, not stretched by the window. The first slot
    // is (495, 195) - (510, 50) = (-15, 145), so with factorMin 1 the piece lands 15 left of the
    // bin's foot and 145 above it.
    for (std::size_t k = 0; k < kRubbishPieces; ++k)
        binSlots[k] = binAt + (kBinSlots[k] - kBinAt) * factorMin;
    binMouth = addSprite(this, "Fridge_DustBin_1.png", binAt + kMouthAbove * factorMin, 1, 400);
    binMouth->setRotation(90);
    binMouth->setScale(kMouthWide * factorMin, kMouthHigh * factorMin);
    // Opacity 0 rather than hiding: the mouth is a target for hit tests and hints, not something
    // to be seen.
    binMouth->setOpacity(0);
}

// --- step driver -------------------------------------------------------------------

void KitchenCleaning::HandMoveCall() {
    hideHand(hand);
    setTouchEnabled(true);
    switch (step) {
        case Step::Rubbish:
            // The mouth is a separate sprite and does not travel with the bin, so it is set again
            // from where the bin stands now.
            binMouth->setPosition(bin->getPosition() + kMouthAbove * factorMin);
            // carryPiece lowers the count at the drop, but this test runs when a piece has
            // finished its flight, so the bin is not cleared away before a landing.
            if (rubbishLeft == -1)
                endRubbish();
            else
                awaitNextPiece();
            return;
        case Step::Tools:
            if (std::any_of(tools.begin(), tools.end(),
                            [](const eng::Sprite* tool) { return tool->isVisible(); })) {
                // Runs again after each placed tool, so the ones left over pulse in time with each
                // other.
                pulseTools();
                awaitNextTool();
                return;
            }
            step = Step::ClothComing;
            // Withdraws the last tool hint while the towel slides in. Touch is on during the
            // slide, but onTouchesBegan has no case for this step, so the towel cannot be taken
            // before it has arrived.
            awaitGesture(kit::Gesture::none());
            towel->runAction(kit::sequence({kit::show(), kit::moveTo(0.45, stretched({400, 100})),
                                            kit::call(this, &KitchenCleaning::HandMoveCall)}));
            return;
        case Step::ClothComing:
            step = Step::AwaitCloth;
            pointFromTo(kit::Gesture::drag(towel, dust[0]), dust[0], towel);
            return;
        case Step::Dusting:
            if (std::any_of(dust.begin(), dust.end(),
                            [](const eng::Sprite* spot) { return spot->isVisible(); })) {
                awaitNextDust();
                return;
            }
            step = Step::SprayComing;
            awaitGesture(kit::Gesture::none());
            // The newcomer arrives first, so the hand starts from where it rests.
            toolComes(sprayBottle);
            // The leaving tool carries the callback for both slides. They take the same 0.45
            // seconds, and toolComes has no callback of its own, so step advances once and not
            // twice.
            toolLeaves(towel);
            return;
        case Step::SprayComing:
            step = Step::AwaitSpray;
            pointFromTo(kit::Gesture::dragTo(sprayBottle, sprayPointFor(foamA)), sprayBottle,
                        foamA);
            return;
        case Step::Spraying:
            // A foam becomes visible only once it has been sprayed, so two visible foams mean both
            // stains are covered. In the wiping step the same flags are read the other way round:
            // a visible foam is still to be rubbed off.
            if (!foamA->isVisible() || !foamB->isVisible()) {
                awaitNextFoam();
                return;
            }
            step = Step::WiperComing;
            awaitGesture(kit::Gesture::none());
            toolComes(washTool);
            toolLeaves(sprayBottle);
            return;
        case Step::WiperComing:
            step = Step::AwaitWiper;
            pointFromTo(kit::Gesture::drag(washTool, foamA), washTool, foamA);
            return;
        case Step::Wiping:
            if (foamA->isVisible() || foamB->isVisible()) {
                awaitNextFoam();
                return;
            }
            step = Step::WiperLeaving;
            awaitGesture(kit::Gesture::none());
            // No newcomer follows the wiper, so its own departure leads on to finish.
            toolLeaves(washTool);
            return;
        case Step::WiperLeaving:
            step = Step::Done;
            finish();
            return;
        case Step::AwaitCloth:
        case Step::AwaitSpray:
        case Step::AwaitWiper:
        case Step::Done:
            return;  // the child's turn
    }
}

// Once the bin is in, the rings turn and the pieces breathe until each one
// is in the bin.
void KitchenCleaning::setUpRubbish() {
    for (std::size_t k = 0; k < kRubbishPieces; ++k) {
        // A piece already thrown in while the bin slid in keeps still.
        if (!kit::isReady(rubbish[k])) continue;
        rings[k]->setVisible(true);
        rings[k]->runAction(eng::RepeatForever::create(eng::RotateBy::create(3, 360)));
        const float scale = rubbish[k]->getScale();
        rubbish[k]->runAction(
            kit::forever({kit::scaleTo(0.25, scale * 0.85f), kit::scaleTo(0.25, scale)}));
    }
}

void KitchenCleaning::endRubbish() {
    // Set before the waits, so that the touch handlers switch to the tools at once while the bin
    // and the pieces are still fading out of the scene.
    step = Step::Tools;
    awaitGesture(kit::Gesture::none());
    const Vec2 at = bin->getPosition();
    burst({at.x - 10 * factorMin, at.y + 100 * factorMin}, "Balloon1.plist");
    burst({at.x + 10 * factorMin, at.y + 100 * factorMin}, "Balloon1.plist");
    bin->runAction(kit::sequence({kit::wait(0.2), kit::hide()}));
    for (eng::Sprite* piece : rubbish)
        piece->runAction(kit::sequence({kit::wait(0.2), kit::hide()}));
    // The tools can be dragged at once; they start to pulse a little later.
    rubbish[0]->runAction(kit::after(1.6, [this] { HandMoveCall(); }));
}

// Stops the old pulse and resets the scale first. Otherwise a second call would stack another
// endless action on the tool, and it would start from whatever size the tool had at that moment.
void KitchenCleaning::pulseTools() {
    for (eng::Sprite* tool : tools) {
        tool->stopAllActions();
        tool->setScale(factorMin);
        tool->runAction(
            kit::forever({kit::scaleTo(0.25, factorMin * 0.85f), kit::scaleTo(0.25, factorMin)}));
    }
}

// Hints at the lowest-numbered piece not yet thrown. Besides HandMoveCall, carryPiece calls this
// at the moment of the drop, so the hint moves on while the piece is still flying. With nothing
// left to throw the hint is cleared.
void KitchenCleaning::awaitNextPiece() {
    for (eng::Sprite* piece : rubbish) {
        if (piece->isVisible() && kit::isReady(piece)) {
            awaitGesture(kit::Gesture::drag(piece, binMouth));
            return;
        }
    }
    awaitGesture(kit::Gesture::none());
}

void KitchenCleaning::awaitNextTool() {
    for (std::size_t k = 0; k < kToolCount; ++k) {
        if (tools[k]->isVisible()) {
            awaitGesture(kit::Gesture::drag(tools[k], outlines[k]));
            return;
        }
    }
}

void KitchenCleaning::awaitNextDust() {
    for (eng::Sprite* spot : dust) {
        if (spot->isVisible()) {
            awaitGesture(kit::Gesture::rub(spot));
            return;
        }
    }
}

// Spraying: the stain still without foam. Wiping: the foam still there.
void KitchenCleaning::awaitNextFoam() {
    for (eng::Sprite* foam : {foamA, foamB}) {
        // The tag is tested rather than visibility because spray sets it at the hit, while the
        // foam shows up only after a wait.
        if (step == Step::Spraying && kit::hasStage(foam, kUnsprayed)) {
            awaitGesture(kit::Gesture::dragTo(sprayBottle, sprayPointFor(foam)));
            return;
        }
        if (step == Step::Wiping && foam->isVisible()) {
            awaitGesture(kit::Gesture::rub(foam));
            return;
        }
    }
}

void KitchenCleaning::toolLeaves(eng::Sprite* tool) {
    tool->runAction(kit::sequence({kit::moveTo(0.45, stretched(kCleanerGone)), kit::hide(),
                                   kit::call(this, &KitchenCleaning::HandMoveCall)}));
}

void KitchenCleaning::toolComes(eng::Sprite* tool) {
    tool->runAction(kit::sequence({kit::show(), kit::moveTo(0.45, stretched(kCleanerAt))}));
}

// The hand goes from one node to the other and back, a second each way.
void KitchenCleaning::pointFromTo(const kit::Gesture& gesture, const eng::Node* from,
                                  const eng::Node* to) {
    awaitGesture(gesture, hand, {from->getPosition(), to->getPosition(), 1.0});
}

// The inverse of the shift in spray: it gives the bottle position that brings the nozzle onto the
// stain. For foam at (513, 645) and factorMin 1 that is (553, 575), and adding kNozzle leads back
// to (513, 645).
Vec2 KitchenCleaning::sprayPointFor(const eng::Sprite* foam) const {
    return foam->getPosition() - kNozzle * factorMin;
}

void KitchenCleaning::finish() {
    playSound("done.mp3");
    burst({568 * factorX, 420 * factorY}, "bg_1.plist");
    burst({568 * factorX, 220 * factorY}, "bg_1.plist");
    kit::showNextButton(nextButton, factorMin);
    awaitGesture(kit::Gesture::tap(nextButton));
    // Names the same story step that the next button asks for in onTouchesBegan, so the two must
    // be changed together.
    story::prepare(StoryStep::AfterKitchen);
}

// --- touch rules -------------------------------------------------------------------

void KitchenCleaning::onTouchesBegan(const std::vector<eng::Touch*>& touches) {
    touchPoint = layerPointOf(touches);
    // The buttons are tested before the step, so a tap on one is not also taken as picking up
    // something beneath it.
    if (tapBackButton(touchPoint)) return;
    if (kit::hitNextButton(nextButton, touchPoint)) {
        playSound("next.mp3");
        handOff(story::next(StoryStep::AfterKitchen));
        return;
    }
    switch (step) {
        case Step::Rubbish:
            pickPiece();
            return;
        case Step::Tools:
            pickTool();
            return;
        case Step::AwaitCloth:
            takeCleaner(towel, Step::Dusting);
            return;
        case Step::AwaitSpray:
            takeCleaner(sprayBottle, Step::Spraying);
            return;
        case Step::AwaitWiper:
            takeCleaner(washTool, Step::Wiping);
            return;
        default:
            return;
    }
}

// Of two pieces under the finger, the one with the lower number is taken.
void KitchenCleaning::pickPiece() {
    for (std::size_t k = 0; k < kRubbishPieces; ++k) {
        eng::Sprite* piece = rubbish[k];
        if (!piece->isVisible() || !kit::isReady(piece) ||
            !piece->getBoundingBox().containsPoint(touchPoint))
            continue;
        playSound(kPickUp);
        rings[k]->setVisible(false);
        // Remembered so that onTouchesEnded can put the piece back in its layer. There is one
        // saved value, which is enough because the loop takes one piece and returns.
        savedZ = piece->getLocalZOrder();
        dragging.pick(piece);
        // Lifts the piece above the bin at 10 and the cleaning tools at 300 while it is carried.
        piece->setLocalZOrder(401);
        return;
    }
}

void KitchenCleaning::pickTool() {
    for (std::size_t k = 0; k < kToolCount; ++k) {
        eng::Sprite* tool = tools[k];
        if (!tool->isVisible() || !kit::isReady(tool) ||
            !tool->getBoundingBox().containsPoint(touchPoint))
            continue;
        // The tilt is saved before the tool is turned upright to match its outline. The hit test
        // above still uses the tilted box, the one the child sees.
        savedRotation = tool->getRotation();
        tool->setRotation(0);
        playSound(kPickUp);
        dragging.pick(tool);
        outlines[k]->setVisible(true);
        return;
    }
}

// Taken once, a cleaning tool follows every later drag. The hint it came
// with still holds: carry it to the first spot or stain.
void KitchenCleaning::takeCleaner(eng::Sprite* cleaner, Step next) {
    if (!cleaner->isVisible() || !kit::isReady(cleaner) ||
        !cleaner->getBoundingBox().containsPoint(touchPoint))
        return;
    // Changing step at touch down lets the same touch go on: its next move already reaches rub or
    // spray, and the child need not lift the finger.
    step = next;
    playSound(kPickUp);
    cleaner->runAction(kit::pulse(0.2, factorMin * 0.85f, factorMin));
    kit::markUsed(cleaner);
}

void KitchenCleaning::onTouchesMoved(const std::vector<eng::Touch*>& touches) {
    const Vec2 p = layerPointOf(touches);
    switch (step) {
        case Step::Rubbish:
            carryPiece(p);
            return;
        case Step::Tools:
            carryTool(p);
            return;
        case Step::Dusting:
            rub(towel, p);
            return;
        case Step::Spraying:
            spray(p);
            return;
        case Step::Wiping:
            rub(washTool, p);
            return;
        default:
            return;
    }
}

// A piece drops into the bin as soon as it touches the opening. While it
// flies in, the next piece can already be taken.
void KitchenCleaning::carryPiece(Vec2 p) {
    const std::optional<std::size_t> carried = indexOf(rubbish, dragging.piece());
    // A result of 0 stands for the first and only target in the list, the mouth. With any other
    // result the piece has just followed the finger and stays held.
    if (!carried || dragging.follow(p, {binMouth}) != 0) return;
    const std::size_t k = *carried;
    eng::Sprite* piece = rubbish[k];
    rings[k]->stopAllActions();
    rings[k]->setVisible(false);
    playPraise();
    --rubbishLeft;
    // Ends the endless pulse, which would otherwise fight with the shrinking to 0.65 during the
    // jump.
    piece->stopAllActions();
    dragging.snapTo(binMouth->getPosition() + Vec2{0, 30 * factorMin});
    // Marked before awaitNextPiece below, which would otherwise hint at this same piece again,
    // since it stays visible in the bin.
    kit::markUsed(piece);
    // Lower than a carried piece, still above the bin, so the flight is seen in front of it.
    piece->setLocalZOrder(290);
    awaitNextPiece();
    piece->runAction(kit::sequence({kit::together({eng::JumpTo::create(0.45, binSlots[k], 30, 1),
                                                   kit::scaleTo(0.45, factorMin * 0.65f)}),
                                    kit::call([this] { playSound(kThrow); }),
                                    kit::call(this, &KitchenCleaning::HandMoveCall)}));
}

// A tool is placed only over its own outline.
void KitchenCleaning::carryTool(Vec2 p) {
    const std::optional<std::size_t> carried = indexOf(tools, dragging.piece());
    if (!carried) return;
    const std::size_t k = *carried;
    if (dragging.follow(p, {outlines[k]}) != 0 || !tools[k]->isVisible()) return;
    // Hidden before HandMoveCall, which looks for visible tools to tell whether the step is over.
    tools[k]->setVisible(false);
    dragging.drop();
    eng::Sprite* outline = outlines[k];
    // The outline itself now plays the placed tool: blinking stops, opacity is full, and the white
    // tint gives the picture its own colours back in place of black.
    outline->stopAllActions();
    outline->setOpacity(255);
    outline->setColor(eng::Color3B::white());
    burst(outline->getPosition(), "starSuccess.plist");
    playPraise();
    HandMoveCall();
}

// The nozzle's box covering an unsprayed stain's centre sprays it.
void KitchenCleaning::spray(Vec2 p) {
    sprayBottle->setPosition(p);
    rubZone->setPosition(p + kNozzle * factorMin);
    const eng::Rect nozzle = rubZone->getBoundingBox();
    for (eng::Sprite* foam : {foamA, foamB}) {
        if (!kit::hasStage(foam, kUnsprayed) || !foam->getBoundingBox().intersectsRect(nozzle))
            continue;
        // Touch stays off for 0.55 seconds, a wait of 0.35 and a growth of 0.2, so moves cannot
        // drag the bottle away from the stain meanwhile. The sequence below turns it on again.
        setTouchEnabled(false);
        foam->setTag(kSprayed);
        hideHand(hand);
        // Taking the bottle started a pulse that may still be running. It is stopped and the size
        // reset, so the new pulse begins at the normal scale.
        sprayBottle->stopAllActions();
        sprayBottle->setScale(factorMin);
        sprayBottle->setPosition(foam->getPosition() +
                                 (foam == foamA ? kSprayRestA : kSprayRestB) * factorMin);
        sprayBottle->runAction(kit::pulse(0.2, factorMin * 0.9f, factorMin));
        awaitGesture(kit::Gesture::none());
        foam->runAction(kit::sequence({kit::wait(0.35), kit::show(), kit::scaleTo(0.2, factorMin),
                                       kit::call([this] { setTouchEnabled(true); }),
                                       kit::call(this, &KitchenCleaning::HandMoveCall)}));
        return;
    }
}

// Each move rubs one spot at most: the first under the rubbing box.
void KitchenCleaning::rub(eng::Sprite* cleaner, Vec2 p) {
    cleaner->setPosition(p);
    rubZone->setPosition(p);
    const eng::Rect zone = rubZone->getBoundingBox();
    const auto rubs = [&](const eng::Sprite* spot) {
        // Cleaned spots have opacity 0 and are passed over, so the box can reach a neighbour lying
        // beneath or beside them.
        return spot->getOpacity() != 0 && spot->getBoundingBox().intersectsRect(zone);
    };
    if (step == Step::Dusting) {
        const auto it = std::find_if(dust.begin(), dust.end(), rubs);
        if (it != dust.end()) rubAway(*it);
        return;
    }
    for (eng::Sprite* foam : {foamA, foamB}) {
        if (rubs(foam)) {
            rubAway(foam);
            return;
        }
    }
}

void KitchenCleaning::rubAway(eng::Sprite* spot) {
    // The cleaner is on the dirt: the hand's way there is done, rubbing is asked for.
    hideHand(hand);
    // Tested by kind, so the hint is set at the first contact and not again at each move. A rub
    // hint stays as it is even if the child works on another spot than the hinted one.
    if (awaitedGesture().kind != kit::Gesture::Kind::Rub) awaitGesture(kit::Gesture::rub(spot));
    rubSound.start(*this);
    // Kept as an int so that a result below zero stays negative for the test against kGoneAt; as a
    // byte it would wrap round to a high opacity.
    const int opacity = spot->getOpacity() - kRubStrength;
    spot->setOpacity(static_cast<std::uint8_t>(opacity));
    // A foam patch takes its stain with it.
    eng::Sprite* stain = spot == foamA ? stainA : spot == foamB ? stainB : nullptr;
    if (stain) stain->setOpacity(static_cast<std::uint8_t>(opacity));
    if (opacity > kGoneAt) return;
    rubSound.stop(*this);
    if (stain) {
        stain->setOpacity(0);
        stain->setVisible(false);
    }
    spot->setOpacity(0);
    // Must come before HandMoveCall, which counts visible spots. With the last one still visible
    // the step would not end, and no later rub could end it, because opacity 0 takes the spot out
    // of the search.
    spot->setVisible(false);
    HandMoveCall();
    burst(spot->getPosition() - Vec2{0, 30 * factorMin}, "Completed_Plist.plist");
    playPraise();
}

void KitchenCleaning::onTouchesEnded(const std::vector<eng::Touch*>& /*touches*/) {
    switch (step) {
        case Step::Rubbish:
            if (const std::optional<std::size_t> k = indexOf(rubbish, dragging.piece())) {
                playSound("award stick_in.mp3");
                // Undoes what pickPiece changed: the ring shows again, the piece goes home, and
                // its saved z-order returns.
                rings[*k]->setVisible(true);
                dragging.returnHome();
                rubbish[*k]->setLocalZOrder(savedZ);
            }
            return;
        case Step::Tools:
            if (const std::optional<std::size_t> k = indexOf(tools, dragging.piece())) {
                tools[*k]->setRotation(savedRotation);
                // The outline is shown only while its tool is held, so a missed drop hides it
                // again, and the tool gets its tilt back for lying on the counter.
                outlines[*k]->setVisible(false);
                dragging.returnHome();
                playSound(kThrow);
            }
            return;
        case Step::Dusting:
        case Step::Wiping:
            // The finger may lift with a spot half rubbed. The opacity reached so far is kept, and
            // the next drag carries on from there; just the sound has to end.
            rubSound.stop(*this);
            return;
        default:
            return;
    }
}
