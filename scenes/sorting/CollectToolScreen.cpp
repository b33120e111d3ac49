#include "scenes/sorting/CollectToolScreen.h"

#include <string>

#include "app/Story.h"
#include "engine/actions/Compound.h"
#include "engine/actions/Instants.h"
#include "engine/actions/Intervals.h"
#include "engine/director/Director.h"
#include "engine/events/Touch.h"
#include "engine/nodes/Scene.h"
#include "engine/services/AudioPlayer.h"
#include "scenes/common/KitActions.h"

using eng::Vec2;

namespace {
constexpr const char* kClosedBox = "Collect_ToolsScreen_close_box.png";
constexpr const char* kOpenBox = "Collect_ToolsScreen_open_box.png";
constexpr const char* kBoxSound = "BoxOPenClose.mp3";
constexpr const char* kMarker = "DummyLeft.png";
constexpr float kMarkerScale = 0.55f;
// The tray's working height (design y) while the long tools are collected.
constexpr float kTrayWorkY = 345;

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
// The five collectable tools on the tray, in the order of kToolSteps. A
// picked or placed copy pulses to `pulseLow` and back to `pulseHigh`.
struct TrayTool {
    Pose copy;
    Pose slot;
    float markerRotation;
    float pulseLow;
    float pulseHigh;
};
constexpr std::array<TrayTool, 5> kTrayTools{{
    // tray copy, silhouette, marker rotation, pulse low and high
    {{{400, 215}, 1, 95}, {{400, 215}, 1, 95}, 0, 0.85f, 1},
    {{{350, 105}, 0.9f, 90}, {{350, 105}, 0.9f, 90}, 0, 0.85f, 1},
    {{{550, 90}, 0.9f, -90}, {{550, 90}, 0.9f, -90}, 85, 0.55f, 0.7f},
    {{{540, 155}, 1, -90}, {{540, 155}, 1, -90}, 0, 0.85f, 1},
    {{{255, 121}, 1, 0}, {{350, 157}, 1, -2}, 0, 0.85f, 1},
}};
// The long tools whose hint needs the tray at its working height (slots 0 to 3).
constexpr std::size_t kLongTools = 4;
// The slot of the rolling pin, the one lying tool to collect.
constexpr std::size_t kRollingPin = 4;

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

int CollectToolScreen::slotOfStep(int k) {
    for (std::size_t i = 0; i < kToolSteps.size(); ++i)
        if (kToolSteps[i] == k) return static_cast<int>(i);
    return -1;
}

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

    step = kStart;
    runAction(eng::CallFunc::create(this, &CollectToolScreen::HandMoveCall));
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
    toolPlate = addSprite(this, "Collect_ToolsScreen_plate.png", stretched({-440, 200}), factorMin);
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
    if (const int slot = slotOfStep(step); slot >= 0) {
        // A tool is on its way: the tray hand shows its silhouette.
        const auto i = static_cast<std::size_t>(slot);
        const Vec2 m = slotMarkers[i]->getPosition();
        const kit::HandMove move =
            step == 6
                ? kit::HandMove{{m.x + 35 * factorMin, m.y + 60 * factorMin},
                                {m.x, m.y + 60 * factorMin},
                                0.35}
                : kit::HandMove{{m.x + 25, m.y + 60}, {m.x + 60, m.y + 60}, step == 1 ? 0.4 : 0.35};
        awaitGesture(kit::Gesture::drag(boxToolOfSlot(i), slotMarkers[i]), plateHand, move);
        return;
    }
    switch (step) {
        case kStart:
            step = kAwaitBoxOpen;
            awaitGesture(kit::Gesture::tap(toolBox), boxHand, {{480, 95}, {480, 155}, 0.4});
            return;
        case kNextLongTool:
            // The next long tool, but only while the tray is where its slots are.
            if (toolPlate->getPositionY() == kTrayWorkY * factorY) {
                for (std::size_t slot = 0; slot < kLongTools; ++slot) {
                    eng::Sprite* tool = boxTools[slot];
                    if (!tool->isVisible()) continue;
                    const Vec2 t = tool->getPosition();
                    awaitGesture(kit::Gesture::drag(tool, slotMarkers[slot]), boxHand,
                                 {{t.x + 70, t.y + 60}, {t.x + 30, t.y + 60}, 0.4});
                    return;
                }
            }
            [[fallthrough]];
        case kNextLyingTool:
            if (eng::Sprite* pin = boxToolOfSlot(kRollingPin); pin->isVisible()) {
                const Vec2 t = pin->getPosition();
                awaitGesture(kit::Gesture::drag(pin, slotMarkers[kRollingPin]), boxHand,
                             {t, {t.x, t.y + 60 * factorMin}, 0.4});
                return;
            }
            step = kClosingHint;
            awaitGesture(kit::Gesture::none());
            toolPlate->runAction(
                kit::sequence({kit::wait(0.5), kit::moveTo(0.4, stretched({1060, 730})),
                               kit::call(this, &CollectToolScreen::HandMoveCall)}));
            return;
        case kClosingHint:
            step = kAwaitBoxClose;
            awaitGesture(kit::Gesture::tap(toolBox), boxHand, {{500, 700}, {500, 730}, 0.3});
            return;
        case kBoxClosed:
            handOff(story::next(StoryStep::AfterCollectTools));
            return;
        default:
            return;
    }
}

void CollectToolScreen::Tools_Ended() {
    step = kNextLongTool;
}

void CollectToolScreen::Tools_Ended_2() {
    step = kNextLyingTool;
}

void CollectToolScreen::BoxOpen() {
    for (eng::Sprite* tool : boxTools) tool->setVisible(true);
    toolBox->setTexture(kOpenBox);
    // Tools_4, Tools_5, Tools_7, Tools_6, Tools_8, Tools_2 pulse one after another.
    constexpr std::array<double, 6> kPulseDelays{0, 0.1, 0.2, 0.3, 0.4, 0.4};
    for (std::size_t index = 0; index < kPulseDelays.size(); ++index)
        boxTools[index]->runAction(
            eng::Sequence::create({eng::DelayTime::create(kPulseDelays[index]), pulse(0.85f, 1)}));
    toolPlate->runAction(
        eng::Sequence::create({eng::DelayTime::create(0.55), eng::Show::create(),
                               eng::MoveTo::create(0.5, stretched({320, kTrayWorkY})),
                               eng::CallFunc::create(this, &CollectToolScreen::HandMoveCall)}));
}

void CollectToolScreen::CallPartical_T(Vec2 point, const std::string& file) {
    lastParticle = burst(toolPlate, point, file, {0, false, 3.0});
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
    if (onBox && step == kAwaitBoxOpen) {
        step = kNextLongTool;
        awaitGesture(kit::Gesture::none());
        stopHands();
        playSound(kBoxSound);
        BoxOpen();
        return;
    }
    if (pickTool()) return;
    if (onBox && step == kAwaitBoxClose) {
        for (std::size_t decoy : kDecoys) boxTools[decoy]->setVisible(false);
        stopHands();
        step = kBoxClosed;
        awaitGesture(kit::Gesture::none());
        playSound(kBoxSound);
        toolBox->setTexture(kClosedBox);
        boxHand->runAction(kit::after(1, [this] { HandMoveCall(); }));
    }
}

// A tool in the box whose slot is still open jumps onto the tray under the finger.
bool CollectToolScreen::pickTool() {
    for (std::size_t slot = 0; slot < kToolSteps.size(); ++slot) {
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
        step = kToolSteps[slot];
        HandMoveCall();
        return true;
    }
    return false;
}

// Only the tool the finger picked follows it, and only onto its own silhouette.
void CollectToolScreen::onTouchesMoved(const std::vector<eng::Touch*>& touches) {
    const int slot = slotOfStep(step);
    if (slot < 0 || !dragging.carrying()) return;
    updateTouchPoints(touches);
    const auto i = static_cast<std::size_t>(slot);
    if (dragging.follow(plateTouchPoint, {slotMarkers[i]}) == 0) dropTool(i);
}

// The dragged copy reached its own slot: it snaps in with a sparkle and praise.
void CollectToolScreen::dropTool(std::size_t i) {
    pulseCopy(i);
    step = 10 * kToolSteps[i];
    awaitGesture(kit::Gesture::none());
    dragProbe->setPosition(100001, 1000);
    const Vec2 at = slotMarkers[i]->getPosition();
    dragging.snapTo(at);
    CallPartical_T(at, "explosion_0.plist");
    playPraise();
    setTouchEnabled(false);
    stopHands();
    toolShadows[i]->setVisible(false);
    toolShadows[i]->setOpacity(0);

    bool longToolLeft = false;
    for (std::size_t index = 0; index < kLongTools; ++index)
        longToolLeft = longToolLeft || boxTools[index]->isVisible();
    if (longToolLeft) {
        toolPlate->runAction(
            eng::Sequence::create({eng::DelayTime::create(0.35),
                                   eng::CallFunc::create(this, &CollectToolScreen::Tools_Ended),
                                   eng::CallFunc::create(this, &CollectToolScreen::HandMoveCall)}));
    } else {
        // The tray rises over the emptied back shelf, out of the lying tools' way.
        toolPlate->runAction(eng::Sequence::create(
            {eng::DelayTime::create(0.8), eng::MoveTo::create(0.5, stretched({320, 730})),
             eng::CallFunc::create(this, &CollectToolScreen::Tools_Ended_2),
             eng::CallFunc::create(this, &CollectToolScreen::HandMoveCall)}));
    }
}

// Lifting the finger before the tool reached its silhouette puts it back in the box.
void CollectToolScreen::onTouchesEnded(const std::vector<eng::Touch*>& touches) {
    updateTouchPoints(touches);
    const int slot = slotOfStep(step);
    if (slot < 0 || !dragging.carrying()) return;
    const auto i = static_cast<std::size_t>(slot);
    dragging.drop();
    toolShadows[i]->setVisible(false);
    plateTools[i]->setVisible(false);
    boxToolOfSlot(i)->setVisible(true);
    awaitGesture(kit::Gesture::drag(boxToolOfSlot(i), slotMarkers[i]));
}

void CollectToolScreen::stopHands() {
    hideHand(plateHand);
    hideHand(boxHand);
}

void CollectToolScreen::pulseCopy(std::size_t slot) {
    const TrayTool& tool = kTrayTools[slot];
    plateTools[slot]->runAction(pulse(tool.pulseLow, tool.pulseHigh));
}
