#include "scenes/sorting/CollectToolScreen.h"

#include <string>

#include "app/Story.h"
#include "engine/director/Director.h"
#include "engine/events/Touch.h"
#include "engine/nodes/Scene.h"
#include "scenes/common/KitActions.h"

using eng::Vec2;

namespace {
constexpr const char* kClosedBox = "Collect_ToolsScreen_close_box.png";
constexpr const char* kOpenBox = "Collect_ToolsScreen_open_box.png";
constexpr const char* kBoxSound = "BoxOPenClose.mp3";
constexpr const char* kMarker = "DummyLeft.png";
constexpr float kMarkerScale = 0.55f;

// Where the tray stands (design points): off screen at the start, at its
// working height below the back shelf for the long tools, raised over the
// emptied back shelf for the rolling pin (clear of the decoys on the front
// tray, and centred on the box), and gone to the right at the end.
constexpr Vec2 kTrayStart{-440, 200};
constexpr float kTrayWorkY = 345;
constexpr Vec2 kTrayWork{320, kTrayWorkY};
constexpr Vec2 kTrayRaised{248, 800};
constexpr Vec2 kTrayGone{1060, 800};
// Seconds of the tray's moves and of the pauses before them.
constexpr double kTrayShowDelay = 0.55;
constexpr double kTraySlideIn = 0.5;
constexpr double kNextToolDelay = 0.35;
constexpr double kTrayRiseDelay = 0.8;
constexpr double kTrayRise = 0.5;
constexpr double kTrayLeaveDelay = 0.5;
constexpr double kTrayLeave = 0.4;
// From the closing tap to the next scene.
constexpr double kHandOffDelay = 1;

// The eight tools in the box, in the order of boxTools (box pixels).
struct BoxTool {
    const char* picture;
    Vec2 inBox;
};
constexpr std::array<BoxTool, 8> kBoxTools{{
    {"Collect_ToolsScreen_Tools_4.png", {338, 482}},
    {"Collect_ToolsScreen_Tools_5.png", {424, 482}},
    {"Collect_ToolsScreen_Tools_7.png", {507, 485}},
    {"Collect_ToolsScreen_Tools_6.png", {587, 485}},
    {"Collect_ToolsScreen_Tools_8.png", {570, 195}},
    {"Collect_ToolsScreen_Tools_2.png", {365, 170}},
    {"Collect_ToolsScreen_Tools_1.png", {380, 270}},
    {"Collect_ToolsScreen_Tools_3.png", {580, 290}},
}};
// The tools that are never collected (boxTools indexes of Tools_8, Tools_1, Tools_3).
constexpr std::array<std::size_t, 3> kDecoys{4, 6, 7};

// Where and how a picture lies on the tray (tray pixels, degrees).
struct Pose {
    Vec2 at;
    float scale;
    float rotation;
};
// The five collectable tools on the tray, by slot. A picked or placed copy
// pulses to `pulseLow` and back to `pulseHigh`; the tray hand bobs beside the
// silhouette for `handSeconds` each way.
struct TrayTool {
    Pose copy;
    Pose slot;
    float markerRotation;
    float pulseLow;
    float pulseHigh;
    double handSeconds;
};
constexpr std::array<TrayTool, CollectToolScreen::kSlots> kTrayTools{{
    // tray copy, silhouette, marker rotation, pulse low and high, hand seconds
    {{{400, 215}, 1, 95}, {{400, 215}, 1, 95}, 0, 0.85f, 1, 0.4},
    {{{350, 105}, 0.9f, 90}, {{350, 105}, 0.9f, 90}, 0, 0.85f, 1, 0.35},
    {{{550, 90}, 0.9f, -90}, {{550, 90}, 0.9f, -90}, 85, 0.55f, 0.7f, 0.35},
    {{{540, 155}, 1, -90}, {{540, 155}, 1, -90}, 0, 0.85f, 1, 0.35},
    {{{255, 121}, 1, 0}, {{350, 157}, 1, -2}, 0, 0.85f, 1, 0.35},
}};
// The tray hand beside a long tool's silhouette (tray pixels from its
// marker), and beside the rolling pin's (design units, scaled by factorMin).
constexpr Vec2 kSlotHandFrom{25, 60};
constexpr Vec2 kSlotHandTo{60, 60};
constexpr Vec2 kPinSlotHandFrom{35, 60};
constexpr Vec2 kPinSlotHandTo{0, 60};
// The box hand beside a long tool (box pixels from the tool), and its rise
// from the rolling pin (design units, scaled by factorMin).
constexpr Vec2 kLongToolHandFrom{70, 60};
constexpr Vec2 kLongToolHandTo{30, 60};
constexpr float kPinHandRise = 60;
constexpr double kToolHandSeconds = 0.4;
// A sparkle where a tool lands: on the tray, unscaled, for three seconds.
constexpr kit::BurstStyle kLandingBurst{0, false, 3.0};

// A tool's black outline on the tray is made from the tool's own picture.
std::string shadowOf(const std::string& picture) {
    const std::string stem = picture.substr(0, picture.rfind('.'));
    // assets: "Collect_ToolsScreen_Tools_%d_Shadow.png" %d=2,4..7
    return stem + "_Shadow" + ".png";
}

eng::Action* pulse(float low, float high) {
    return kit::pulse(0.2, low, high);
}
}  // namespace

CollectToolScreen* CollectToolScreen::create() {
    return createLayer<CollectToolScreen>();
}

eng::Scene* CollectToolScreen::createScene() {
    return createSceneWith<CollectToolScreen>();
}

bool CollectToolScreen::build() {
    addBannerPlaceholder();
    stopAllSounds();
    addFullScreen("Collect_ToolsScreen_bg.png");
    addBackButton({65, 981}, 1000);
    addBox();
    addTray();

    step = Step::Start;
    runAction(kit::call(this, &CollectToolScreen::HandMoveCall));
    return true;
}

// --- layout ------------------------------------------------------------------------

void CollectToolScreen::addBox() {
    toolBox = addSprite(this, kClosedBox, stretched({240, 640}), factorMin);
    for (std::size_t i = 0; i < kBoxTools.size(); ++i) {
        boxTools[i] = addSprite(toolBox, kBoxTools[i].picture, kBoxTools[i].inBox);
        boxTools[i]->setVisible(false);
    }
    boxHand = addSprite(toolBox, "Hand1.png", {100, 100}, 1, 100);
    boxHand->setRotation(-20);
    boxHand->setVisible(false);
}

void CollectToolScreen::addTray() {
    toolPlate = addSprite(this, "Collect_ToolsScreen_plate.png", stretched(kTrayStart), factorMin);
    toolPlate->setVisible(false);
    // Silhouettes first, so a dragged copy passes over them.
    for (std::size_t i = 0; i < kTrayTools.size(); ++i) {
        const TrayTool& tool = kTrayTools[i];
        toolShadows[i] = addSprite(toolPlate, shadowOf(boxToolOfSlot(i)->getFileName()),
                                   tool.slot.at, tool.slot.scale);
        toolShadows[i]->setRotation(tool.slot.rotation);
        toolShadows[i]->setOpacity(200);
        toolShadows[i]->setColor(eng::Color3B::black());
        toolShadows[i]->setVisible(false);
    }
    for (std::size_t i = 0; i < kTrayTools.size(); ++i) {
        const TrayTool& tool = kTrayTools[i];
        plateTools[i] =
            addSprite(toolPlate, boxToolOfSlot(i)->getFileName(), tool.copy.at, tool.copy.scale);
        plateTools[i]->setRotation(tool.copy.rotation);
        plateTools[i]->setVisible(false);
    }
    for (std::size_t i = 0; i < kTrayTools.size(); ++i) {
        slotMarkers[i] = addSprite(toolPlate, kMarker, kTrayTools[i].slot.at, kMarkerScale);
        slotMarkers[i]->setRotation(kTrayTools[i].markerRotation);
        slotMarkers[i]->setVisible(false);
    }
    dragProbe = addSprite(toolPlate, kMarker, {175, 2400000}, kMarkerScale);
    dragProbe->setOpacity(0);
    plateHand = addSprite(toolPlate, "Hand1.png", {100, 100}, 1, 100);
    plateHand->setRotation(-20);
    plateHand->setVisible(false);
}

// --- step driver -------------------------------------------------------------------

void CollectToolScreen::HandMoveCall() {
    setTouchEnabled(true);
    switch (step) {
        case Step::Start:
            step = Step::AwaitBoxOpen;
            awaitGesture(kit::Gesture::tap(toolBox), boxHand, {{480, 95}, {480, 155}, 0.4});
            return;
        case Step::Dragging:
            pointAtSlot(toolSlot);
            return;
        case Step::BoxOpening:
            step = Step::AwaitLongTool;
            [[fallthrough]];
        case Step::AwaitLongTool:
            // The next long tool, but only while the tray is where its slots are.
            if (toolPlate->getPositionY() == kTrayWorkY * factorY) {
                for (std::size_t slot = 0; slot < kLongTools; ++slot) {
                    if (!boxToolOfSlot(slot)->isVisible()) continue;
                    pointAtBoxTool(slot);
                    return;
                }
            }
            step = Step::AwaitLyingTool;
            [[fallthrough]];
        case Step::AwaitLyingTool:
            if (boxToolOfSlot(kRollingPin)->isVisible()) {
                pointAtBoxTool(kRollingPin);
                return;
            }
            sendTrayAway();
            return;
        case Step::ClosingHint:
            step = Step::AwaitBoxClose;
            awaitGesture(kit::Gesture::tap(toolBox), boxHand, {{500, 700}, {500, 730}, 0.3});
            return;
        case Step::BoxClosed:
            handOff(story::next(StoryStep::AfterCollectTools));
            return;
        case Step::AwaitBoxOpen:
        case Step::Placed:
        case Step::AwaitBoxClose:
            return;
    }
}

void CollectToolScreen::BoxOpen() {
    for (eng::Sprite* tool : boxTools) tool->setVisible(true);
    toolBox->setTexture(kOpenBox);
    // Tools_4, Tools_5, Tools_7, Tools_6, Tools_8, Tools_2 pulse one after another.
    constexpr std::array<double, 6> kPulseDelays{0, 0.1, 0.2, 0.3, 0.4, 0.4};
    for (std::size_t index = 0; index < kPulseDelays.size(); ++index)
        boxTools[index]->runAction(
            kit::sequence({kit::wait(kPulseDelays[index]), pulse(0.85f, 1)}));
    toolPlate->runAction(kit::sequence({kit::wait(kTrayShowDelay), kit::show(),
                                        kit::moveTo(kTraySlideIn, stretched(kTrayWork)),
                                        kit::call(this, &CollectToolScreen::HandMoveCall)}));
}

// --- hints -------------------------------------------------------------------------

// The box hand points at a tool still in the box: press it and carry it over.
void CollectToolScreen::pointAtBoxTool(std::size_t slot) {
    eng::Sprite* tool = boxToolOfSlot(slot);
    const Vec2 t = tool->getPosition();
    const kit::HandMove move =
        slot == kRollingPin
            ? kit::HandMove{t, {t.x, t.y + kPinHandRise * factorMin}, kToolHandSeconds}
            : kit::HandMove{t + kLongToolHandFrom, t + kLongToolHandTo, kToolHandSeconds};
    awaitGesture(kit::Gesture::drag(tool, slotMarkers[slot]), boxHand, move);
}

// The tray hand shows where the carried copy goes.
void CollectToolScreen::pointAtSlot(std::size_t slot) {
    const Vec2 m = slotMarkers[slot]->getPosition();
    const double seconds = kTrayTools[slot].handSeconds;
    const kit::HandMove move = slot == kRollingPin
                                   ? kit::HandMove{m + kPinSlotHandFrom * factorMin,
                                                   m + kPinSlotHandTo * factorMin, seconds}
                                   : kit::HandMove{m + kSlotHandFrom, m + kSlotHandTo, seconds};
    awaitGesture(kit::Gesture::drag(plateTools[slot], slotMarkers[slot]), plateHand, move);
}

// Every tool is collected: the tray leaves and the closing hint follows.
void CollectToolScreen::sendTrayAway() {
    step = Step::ClosingHint;
    awaitGesture(kit::Gesture::none());
    toolPlate->runAction(
        kit::sequence({kit::wait(kTrayLeaveDelay), kit::moveTo(kTrayLeave, stretched(kTrayGone)),
                       kit::call(this, &CollectToolScreen::HandMoveCall)}));
}

// --- touch rules -------------------------------------------------------------------

void CollectToolScreen::updateTouchPoints(const std::vector<eng::Touch*>& touches) {
    touchPoint = layerPointOf(touches);
    const Vec2 world = convertToWorldSpace(touchPoint);
    boxTouchPoint = toolBox->convertToNodeSpace(world);
    plateTouchPoint = toolPlate->convertToNodeSpace(world);
}

void CollectToolScreen::onTouchesBegan(const std::vector<eng::Touch*>& touches) {
    updateTouchPoints(touches);
    TouchOnSprite();
}

void CollectToolScreen::TouchOnSprite() {
    if (tapBackButton(touchPoint)) return;
    const bool onBox = toolBox->isVisible() && toolBox->getBoundingBox().containsPoint(touchPoint);
    if (onBox && step == Step::AwaitBoxOpen) {
        step = Step::BoxOpening;
        awaitGesture(kit::Gesture::none());
        stopHands();
        playSound(kBoxSound);
        BoxOpen();
        return;
    }
    if (pickTool()) return;
    if (onBox && step == Step::AwaitBoxClose) {
        for (std::size_t decoy : kDecoys) boxTools[decoy]->setVisible(false);
        stopHands();
        step = Step::BoxClosed;
        awaitGesture(kit::Gesture::none());
        playSound(kBoxSound);
        toolBox->setTexture(kClosedBox);
        boxHand->runAction(kit::after(kHandOffDelay, [this] { HandMoveCall(); }));
    }
}

// A tool in the box whose slot is still open jumps onto the tray under the finger.
bool CollectToolScreen::pickTool() {
    // Tools are taken only while the tray waits for them, never while it slides.
    if (step != Step::AwaitLongTool && step != Step::AwaitLyingTool) return false;
    for (std::size_t slot = 0; slot < kSlots; ++slot) {
        eng::Sprite* tool = boxToolOfSlot(slot);
        if (!tool->isVisible() || toolShadows[slot]->getOpacity() == 0 ||
            !tool->getBoundingBox().containsPoint(boxTouchPoint))
            continue;
        playSound("button_general.mp3");
        tool->setVisible(false);
        plateTools[slot]->setVisible(true);
        toolShadows[slot]->setVisible(true);
        plateTools[slot]->setPosition(plateTouchPoint);
        dragging.pick(plateTools[slot], dragProbe);
        pulseCopy(slot);
        stopHands();
        step = Step::Dragging;
        toolSlot = slot;
        HandMoveCall();
        return true;
    }
    return false;
}

// Only the tool the finger picked follows it, and only onto its own silhouette.
void CollectToolScreen::onTouchesMoved(const std::vector<eng::Touch*>& touches) {
    if (step != Step::Dragging || !dragging.carrying()) return;
    updateTouchPoints(touches);
    if (dragging.follow(plateTouchPoint, {slotMarkers[toolSlot]}) == 0) dropTool(toolSlot);
}

// The dragged copy reached its own slot: it snaps in with a sparkle and praise.
void CollectToolScreen::dropTool(std::size_t slot) {
    pulseCopy(slot);
    step = Step::Placed;
    awaitGesture(kit::Gesture::none());
    dragProbe->setPosition(100001, 1000);
    const Vec2 at = slotMarkers[slot]->getPosition();
    dragging.snapTo(at);
    lastParticle = burst(toolPlate, at, "explosion_0.plist", kLandingBurst);
    playPraise();
    setTouchEnabled(false);
    stopHands();
    toolShadows[slot]->setVisible(false);
    toolShadows[slot]->setOpacity(0);

    if (longToolLeft()) {
        toolPlate->runAction(kit::after(kNextToolDelay, [this] {
            step = Step::AwaitLongTool;
            HandMoveCall();
        }));
    } else {
        toolPlate->runAction(
            kit::sequence({kit::wait(kTrayRiseDelay),
                           kit::moveTo(kTrayRise, stretched(kTrayRaised)), kit::call([this] {
                               step = Step::AwaitLyingTool;
                               HandMoveCall();
                           })}));
    }
}

// Lifting the finger before the tool reached its silhouette puts it back in the box.
void CollectToolScreen::onTouchesEnded(const std::vector<eng::Touch*>& touches) {
    updateTouchPoints(touches);
    if (step != Step::Dragging || !dragging.carrying()) return;
    returnTool(toolSlot);
}

// The copy leaves the tray and the hand points at the tool back in the box.
void CollectToolScreen::returnTool(std::size_t slot) {
    dragging.drop();
    toolShadows[slot]->setVisible(false);
    plateTools[slot]->setVisible(false);
    boxToolOfSlot(slot)->setVisible(true);
    hideHand(plateHand);
    step = longToolLeft() ? Step::AwaitLongTool : Step::AwaitLyingTool;
    pointAtBoxTool(slot);
}

bool CollectToolScreen::longToolLeft() const {
    for (std::size_t slot = 0; slot < kLongTools; ++slot)
        if (boxToolOfSlot(slot)->isVisible()) return true;
    return false;
}

void CollectToolScreen::stopHands() {
    hideHand(plateHand);
    hideHand(boxHand);
}

void CollectToolScreen::pulseCopy(std::size_t slot) {
    const TrayTool& tool = kTrayTools[slot];
    plateTools[slot]->runAction(pulse(tool.pulseLow, tool.pulseHigh));
}
