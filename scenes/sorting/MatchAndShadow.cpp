#include "scenes/sorting/MatchAndShadow.h"

#include <algorithm>
#include <string>

#include "app/Story.h"
#include "engine/actions/Intervals.h"
#include "engine/director/Director.h"
#include "engine/nodes/Scene.h"
#include "scenes/common/KitActions.h"

using eng::Vec2;

namespace {
constexpr const char* kPlaceholder = "MatchTheShadow_Object_1.png";
constexpr float kTrayScale = 0.85f;
constexpr float kTargetScale = 0.25f;
constexpr float kMarkerScale = 0.2f;

// One object of a stage: its picture number (shadow and object share it), the
// shadow's design point and where and how it lies in the tray (tray pixels).
struct StageObject {
    int picture;
    Vec2 shadowAt;
    Vec2 trayAt;
    float trayRotation;
};
using Stage = std::array<StageObject, MatchAndShadow::kObjectsPerStage>;
constexpr std::array<Stage, MatchAndShadow::kStages> kStageTable{{
    {{{1, {155, 790}, {170, 120}, 0},
      {2, {465, 770}, {470, 120}, 0},
      {3, {155, 450}, {170, 120}, 0},
      {4, {465, 430}, {470, 120}, 0}}},
    {{{5, {155, 790}, {170, 120}, 0},
      {6, {465, 770}, {470, 120}, 0},
      {7, {155, 450}, {170, 120}, 0},
      {8, {465, 430}, {470, 120}, 60}}},
    // Three objects; the fourth set lies far off screen and is never matched.
    {{{9, {155, 790}, {170, 120}, 60},
      {10, {465, 770}, {470, 120}, 60},
      {11, {320, 450}, {170, 120}, 60},
      {11, {5109, 430}, {320150, 120}, 60}}},
}};
constexpr int kThreeObjectStage = 2;
// Seconds of a stage's shadows and objects growing in, of the second pair
// growing into the tray, of the curtain's fade and of the cheer before the
// next stage.
constexpr double kGrowSeconds = 0.2;
constexpr double kOfferSeconds = 0.15;
constexpr double kCurtainFade = 0.3;
constexpr double kNextStageDelay = 3.5;

std::string objectPicture(int n) {
    // assets: "MatchTheShadow_Object_%d.png" %d=1..11
    return "MatchTheShadow_Object_" + std::to_string(n) + ".png";
}
std::string shadowPicture(int n) {
    // assets: "MatchTheShadow_Object_Shadow_%d.png" %d=1..11
    return "MatchTheShadow_Object_Shadow_" + std::to_string(n) + ".png";
}

// Whether a world point falls inside a node's picture, turned and scaled as
// the node is.
bool onPicture(const eng::Node& node, Vec2 world) {
    const eng::Size size = node.getContentSize();
    return eng::Rect(0, 0, size.width, size.height).containsPoint(node.convertToNodeSpace(world));
}
}  // namespace

MatchAndShadow* MatchAndShadow::create() {
    return createLayer<MatchAndShadow>();
}

eng::Scene* MatchAndShadow::createScene() {
    return createSceneWith<MatchAndShadow>();
}

bool MatchAndShadow::build() {
    style.particle = {50, true, 2.95};

    addBannerPlaceholder();
    curtain = addFullScreen("BackScreen.png", 1500);
    curtain->setOpacity(180);
    curtain->setVisible(false);
    background = addFullScreen("MatchTheShadow_Bottom_panel.png");
    addBackButton({55, 981}, 0);
    // Far off screen and transparent: only the first drag replaces it.
    dragSprite = addSprite(this, kPlaceholder, stretched({3205, 790350}), factorMin * kMarkerScale);
    dragSprite->setOpacity(0);
    dropMarker = addSprite(this, kPlaceholder, stretched({3205, 790350}), factorMin * kMarkerScale);
    dropMarker->setOpacity(0);
    tray = addSprite(this, "MatchTheShadow_panel.png", stretched({320, 128}), factorMin);

    Load_data();
    return true;
}

// --- stages ----------------------------------------------------------------------

void MatchAndShadow::Load_data() {
    if (stagesPlayed.size() >= static_cast<std::size_t>(kStages)) {
        handOff(story::next(StoryStep::AfterMatchShadow));
        // A fresh visit waits underneath the pushed scene.
        stagesPlayed.clear();
    }
    const int stage = drawNewStage();
    stagesPlayed.push_back(stage);

    curtain->setOpacity(180);
    curtain->setVisible(true);
    curtain->runAction(kit::sequence({eng::FadeOut::create(kCurtainFade), kit::hide(),
                                      kit::call([this] { setTouchEnabled(true); })}));
    removeStage();
    buildStage(stage);
}

// A stage not played yet in this visit, drawn again until one is found.
int MatchAndShadow::drawNewStage() {
    for (;;) {
        const int stage = static_cast<int>(eng::Director::instance().random().next() % kStages);
        if (std::find(stagesPlayed.begin(), stagesPlayed.end(), stage) == stagesPlayed.end())
            return stage;
    }
}

void MatchAndShadow::removeStage() {
    for (auto* group : {&shadows, &targets, &trayObjects}) {
        for (eng::Sprite*& sprite : *group) {
            if (!sprite) continue;
            sprite->setVisible(false);
            sprite->removeFromParent();
            sprite = nullptr;
        }
    }
}

void MatchAndShadow::buildStage(int stage) {
    const Stage& objects = kStageTable[static_cast<std::size_t>(stage)];
    for (std::size_t i = 0; i < objects.size(); ++i)
        shadows[i] = addSprite(this, shadowPicture(objects[i].picture),
                               stretched(objects[i].shadowAt), factorMin);
    for (std::size_t i = 0; i < objects.size(); ++i) {
        targets[i] = addSprite(this, objectPicture(objects[i].picture),
                               stretched(objects[i].shadowAt), factorMin * kTargetScale);
        targets[i]->setVisible(false);
    }
    for (std::size_t i = 0; i < objects.size(); ++i) {
        trayObjects[i] = addSprite(tray, objectPicture(objects[i].picture), objects[i].trayAt);
        trayObjects[i]->setRotation(objects[i].trayRotation);
    }
    trayObjects[2]->setVisible(false);
    trayObjects[3]->setVisible(false);
    step = Step::FirstPair;
    awaitNextMatch();

    // The tray is scaled evenly, so its objects keep their shape at the
    // tray's own scale on every window.
    for (std::size_t i = 0; i < objects.size(); ++i) {
        trayObjects[i]->setScale(kTrayScale);
        shadows[i]->setScale(0);
        shadows[i]->runAction(kit::scaleTo(kGrowSeconds, factorMin));
        trayObjects[i]->runAction(kit::scaleTo(kGrowSeconds, kTrayScale));
    }
}

// The three-object stage's fourth set lies off screen and is never offered.
std::size_t MatchAndShadow::objectsInStage() const {
    const int objects =
        stagesPlayed.back() == kThreeObjectStage ? kObjectsPerStage - 1 : kObjectsPerStage;
    return static_cast<std::size_t>(objects);
}

// A placed object stays placed: once the first pair is in, the tray offers
// the others, and the stage ends when all are placed, in whatever order.
void MatchAndShadow::Completed_Call() {
    playPraise();
    bool allPlaced = true;
    for (std::size_t i = 0; i < objectsInStage(); ++i) allPlaced = allPlaced && placed(i);
    if (allPlaced) {
        completeStage();
        return;
    }
    if (step == Step::FirstPair && placed(0) && placed(1)) {
        step = Step::SecondPair;
        for (std::size_t i = 2; i < objectsInStage(); ++i) growTrayObject(i);
    }
    awaitNextMatch();
}

// The first object the tray offers whose shadow still waits; none while the
// tray offers nothing (between stages).
void MatchAndShadow::awaitNextMatch() {
    for (std::size_t i = 0; i < trayObjects.size(); ++i) {
        if (!placed(i) && trayObjects[i]->isVisible()) {
            awaitGesture(kit::Gesture::drag(trayObjects[i], shadows[i]));
            return;
        }
    }
    awaitGesture(kit::Gesture::none());
}

void MatchAndShadow::growTrayObject(std::size_t index) {
    eng::Sprite* object = trayObjects[index];
    object->setScale(0);
    object->setVisible(true);
    object->runAction(kit::scaleTo(kOfferSeconds, kTrayScale));
}

void MatchAndShadow::completeStage() {
    step = Step::StageDone;
    setTouchEnabled(false);
    awaitGesture(kit::Gesture::none());
    burst({320 * factorX, 1050 * factorY}, "ribbon_fall.plist");
    playSound("cheer_star.mp3");
    curtain->runAction(kit::after(kNextStageDelay, [this] { Load_data(); }));
}

// --- touch rules -------------------------------------------------------------------

void MatchAndShadow::onTouchesBegan(const std::vector<eng::Touch*>& touches) {
    const Vec2 layerPoint = layerPointOf(touches);
    if (tapBackButton(layerPoint)) return;
    pickObject(layerPoint);
}

// Pressing a tray object takes it off the tray; a copy follows the finger.
// The press must fall on the picture as it lies: the bounding box of a
// turned object (the spatula at 60 degrees) would reach over its neighbour.
void MatchAndShadow::pickObject(Vec2 layerPoint) {
    const Vec2 world = convertToWorldSpace(layerPoint);
    for (std::size_t i = 0; i < trayObjects.size(); ++i) {
        eng::Sprite* object = trayObjects[i];
        if (!object->isVisible() || !onPicture(*object, world)) continue;
        heldObject = i;
        playSound("button_general.mp3");
        dragSprite->setVisible(false);
        dragSprite->removeFromParent();
        object->setVisible(false);
        dragSprite = addSprite(this, object->getFileName(), layerPoint, factorMin);
        dragging.pick(dragSprite, dropMarker);
        awaitGesture(kit::Gesture::drag(dragSprite, shadows[i]));
        return;
    }
}

// The copy follows the finger; only its own shadow's area takes it.
void MatchAndShadow::onTouchesMoved(const std::vector<eng::Touch*>& touches) {
    if (!dragging.carrying()) return;
    if (dragging.follow(layerPointOf(touches), {targets[heldObject]}) == 0) placeObject(heldObject);
}

// The object lands on its shadow while the finger is still moving.
void MatchAndShadow::placeObject(std::size_t index) {
    dragging.drop();
    targets[index]->setScale(factorMin);
    targets[index]->setVisible(true);
    shadows[index]->setVisible(false);
    dragSprite->setVisible(false);
    playSound("ClockSound.mp3");
    Completed_Call();
}

// Lifting the finger anywhere else sends the object back to the tray.
void MatchAndShadow::onTouchesEnded(const std::vector<eng::Touch*>& /*touches*/) {
    if (!dragging.carrying()) return;
    dragging.drop();
    trayObjects[heldObject]->setVisible(true);
    dragSprite->setVisible(false);
    awaitNextMatch();
}
