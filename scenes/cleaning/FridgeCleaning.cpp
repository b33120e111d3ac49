#include "scenes/cleaning/FridgeCleaning.h"

#include <algorithm>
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
constexpr const char* kSwap = "swap.mp3";
constexpr const char* kPickUp = "Cloth Put on Hanger.mp3";
constexpr const char* kDrop = "button_click.mp3";
// Off stage, far outside the fridge: where the drop marker rests.
constexpr Vec2 kMarkerStart{50000, 65};
constexpr Vec2 kMarkerRest{4250, 270};
// The dustbin's place in the fridge and where it goes when done (fridge pixels).
constexpr Vec2 kBinIn{500, 65};
constexpr Vec2 kBinOut{1000, 65};
constexpr Vec2 kBinStart{1000, 20};
// A fruit let go over the bin is put over its mouth and jumps in.
constexpr Vec2 kThrowFrom{425, 250};
constexpr Vec2 kThrowInto{505, 230};
constexpr Vec2 kTowelIn{500, 105};
constexpr Vec2 kPlateBelow{200, -40};
constexpr Vec2 kPlateUp{200, 160};
constexpr float kRise = 200;
// The hand's squash of the bin runs under its own key, so a throw never stops
// the bin's entrance or exit.
constexpr int kSquashKey = kit::kLoopKey + 1;

// A shelf place: the fruit lies there first, later the item's silhouette.
struct ShelfPlace {
    Vec2 at;
    float scale;
    float rotation;
};
constexpr std::array<ShelfPlace, FridgeCleaning::kItems> kShelf{{
    {{230, 405}, 0.7f, -50},
    {{480, 420}, 0.7f, 0},
    {{220, 595}, 0.6f, 30},
    {{475, 590}, 0.7f, 0},
    {{236, 780}, 0.825f, 0},
    {{445, 780}, 0.825f, 0},
}};
constexpr std::array<Vec2, FridgeCleaning::kSpots> kSpotAt{{{218, 793}, {473, 614}, {234, 438}}};
// The kitchen items on the plate before it rises, and their scale there.
constexpr std::array<Vec2, FridgeCleaning::kItems> kOnPlate{
    {{208, 7}, {295, 19}, {389, -4}, {202, -61}, {283, -58}, {370, -63}}};
constexpr std::array<float, FridgeCleaning::kItems> kPlateScale{0.55f, 0.55f, 0.55f,
                                                                0.55f, 0.6f,  0.55f};

// Shrinks to 0.9 of its scale and back, the answer to being picked up.
eng::Action* pickPulse(const eng::Node* node) {
    return kit::pulse(0.25, node->getScale() * 0.9f, node->getScale());
}
}  // namespace

FridgeCleaning* FridgeCleaning::create() {
    return createLayer<FridgeCleaning>();
}

eng::Scene* FridgeCleaning::createScene() {
    return createSceneWith<FridgeCleaning>();
}

bool FridgeCleaning::build() {
    style.smoke = {50, false, 0.6};

    background = addFullScreen("Fridge_DustBg.png");
    addBackButton({55, 981}, 1);
    nextButton = kit::addNextButton(this, stretched({595, 981}), factorMin, 1);
    fridge = addSprite(this, "Fridge_MainImg.png", stretched({320, 500}), factorMin);
    style.smokeParent = fridge;
    addFridgeContents();

    // The bin arrives whatever the child does: a throw only squashes it.
    dustbin->runAction(
        kit::sequence({kit::show(), kit::moveTo(1, kBinIn), kit::call([this] { playSound(kSwap); }),
                       kit::pulse(0.15, 0.9f, 1), kit::call(this, &FridgeCleaning::HandMoveCall)}));
    return true;
}

// --- layout ----------------------------------------------------------------------

void FridgeCleaning::addFridgeContents() {
    dustbin = addSprite(fridge, "Fridge_DustBin_1.png", kBinStart);
    dustbin->setAnchorPoint({0.5f, 0});
    dustbin->setVisible(false);
    towel = addSprite(fridge, "Fridge_DustFruit_Tuwal.png", kBinStart, 1, 5);
    towel->setVisible(false);
    towel->setTag(kWaiting);
    plate = addSprite(fridge, "Collect_ToolsScreen_plate.png", kPlateBelow, 0.75f, 5);
    plate->setVisible(false);
    plate->setTag(1);
    for (std::size_t k = 0; k < kItems; ++k) {
        // assets: %d=1..6
        const std::string fruit = kit::numberedPicture("Fridge_DustFruit_%d.png", k);
        items[k] = addSprite(fridge, fruit, kShelf[k].at, kShelf[k].scale);
        items[k]->setRotation(kShelf[k].rotation);
        items[k]->setTag(kOnShelf);
        // assets: %d=1..6
        const std::string shadow = kit::numberedPicture("MatchTheShadow_Object_Shadow_%d.png", k);
        itemShadows[k] = addSprite(fridge, shadow, kShelf[k].at, kShelf[k].scale);
        itemShadows[k]->setRotation(kShelf[k].rotation);
        itemShadows[k]->setVisible(false);
        if (k < kSpots) {
            // assets: %d=1..3
            const std::string dirt = kit::numberedPicture("Fridge_Dust_%d.png", k);
            spots[k] = addSprite(fridge, dirt, kSpotAt[k], 1, 1);
            spots[k]->setTag(kDirty);
        }
    }
    dropMarker = addSprite(fridge, "Fridge_DustFruit_6.png", kMarkerStart, 0.5f);
    dropMarker->setOpacity(0);
    hand = addSprite(fridge, "Hand1.png", {100, 100}, 1, 100);
    hand->setRotation(90);
    hand->setVisible(false);
    hand->setTag(1);
}

// --- step driver -------------------------------------------------------------------

void FridgeCleaning::HandMoveCall() {
    setTouchEnabled(true);
    switch (step) {
        case kThrowFruits:
            awaitNextThrow(true);
            return;
        case kTowelComing: {
            const Vec2 lift{0, 60};
            awaitGesture(kit::Gesture::drag(towel, spots[0]), hand,
                         {towel->getPosition() + lift, spots[0]->getPosition() + lift, 1.4});
            return;
        }
        case kPlaceItems:
            awaitNextPlacement(true);
            return;
        default:
            return;
    }
}

// The first fruit still on its shelf goes to the bin; the hand shows the way
// only when a step starts, so it stays hidden once a fruit has reached the bin.
void FridgeCleaning::awaitNextThrow(bool withHand) {
    for (eng::Sprite* fruit : items) {
        if (!fruit->isVisible() || !kit::hasStage(fruit, kOnShelf)) continue;
        const kit::Gesture throwIt = kit::Gesture::drag(fruit, dustbin);
        if (withHand)
            awaitGesture(
                throwIt, hand,
                {fruit->getPosition() + Vec2{0, 60}, dustbin->getPosition() + Vec2{60, -10}, 1.4});
        else
            awaitGesture(throwIt);
        return;
    }
    awaitGesture(kit::Gesture::none());
}

void FridgeCleaning::awaitNextPlacement(bool withHand) {
    for (std::size_t k = 0; k < kItems; ++k) {
        if (!itemShadows[k]->isVisible()) continue;
        const kit::Gesture placeIt = kit::Gesture::drag(items[k], itemShadows[k]);
        if (withHand)
            awaitGesture(placeIt, hand,
                         {items[k]->getPosition(), itemShadows[k]->getPosition(), 0.7});
        else
            awaitGesture(placeIt);
        return;
    }
    awaitGesture(kit::Gesture::none());
}

void FridgeCleaning::awaitNextSpot() {
    for (eng::Sprite* spot : spots) {
        if (kit::hasStage(spot, kDirty)) {
            awaitGesture(kit::Gesture::rub(spot));
            return;
        }
    }
    awaitGesture(kit::Gesture::none());
}

void FridgeCleaning::Call_Completed() {
    switch (step) {
        case kThrowFruits:
            // Done once every fruit is in the bin, not merely picked up.
            if (std::any_of(items.begin(), items.end(),
                            [](const eng::Sprite* fruit) { return fruit->isVisible(); })) {
                awaitNextThrow(false);
                return;
            }
            step = kTowelComing;
            awaitGesture(kit::Gesture::none());
            hideHand(hand);
            dustbin->runAction(
                kit::sequence({kit::call([this] { playSound(kSwap); }), kit::moveTo(0.5, kBinOut),
                               kit::hide(), kit::call(this, &FridgeCleaning::Call_Completed)}));
            return;
        case kTowelComing:
            towel->runAction(kit::sequence(
                {kit::show(), kit::moveTo(0.5, {480, 105}), kit::call([this] { playSound(kSwap); }),
                 kit::moveTo(0.15, kTowelIn), kit::call(this, &FridgeCleaning::HandMoveCall)}));
            return;
        case kRubSpots:
            if (std::all_of(spots.begin(), spots.end(),
                            [](const eng::Sprite* spot) { return kit::hasStage(spot, kClean); }))
                bringKitchenItems();
            else
                awaitNextSpot();
            return;
        case kPlaceItems:
            if (std::none_of(itemShadows.begin(), itemShadows.end(),
                             [](const eng::Sprite* shadow) { return shadow->isVisible(); }))
                finish();
            else
                awaitNextPlacement(false);
            return;
        default:
            return;
    }
}

// The towel goes, and a plate with six kitchen items rises into the fridge
// while their silhouettes fade in on the shelves.
void FridgeCleaning::bringKitchenItems() {
    towel->setTag(kRubbing);
    rubSound.stop(*this);
    // The towel is gone, so the finger no longer holds it.
    heldItem = kNothing;
    awaitGesture(kit::Gesture::none());
    for (std::size_t k = 0; k < kItems; ++k) {
        // assets: %d=1..6
        items[k]->setTexture(kit::numberedPicture("MatchTheShadow_Object_%d.png", k));
        items[k]->setVisible(true);
        items[k]->setLocalZOrder(6);
        items[k]->setTag(kPicked);
        items[k]->setScale(kPlateScale[k]);
        itemShadows[k]->setOpacity(0);
        itemShadows[k]->runAction(kit::sequence({kit::show(), kit::fadeTo(0.2, 255)}));
    }
    step = kPlaceItems;
    towel->runAction(kit::sequence(
        {kit::call([this] { playSound(kSwap); }), kit::moveTo(0.45, {1000, 105}), kit::hide()}));
    plate->setPosition(kPlateBelow);
    for (std::size_t k = 0; k < kItems; ++k) {
        items[k]->setPosition(kOnPlate[k]);
        items[k]->runAction(
            kit::sequence({kit::wait(0.25), kit::show(), eng::MoveBy::create(0.35, {0, kRise})}));
    }
    plate->runAction(kit::sequence({kit::wait(0.25), kit::show(), kit::moveTo(0.35, kPlateUp),
                                    kit::call([this] { playSound(kSwap); }),
                                    kit::call(this, &FridgeCleaning::HandMoveCall)}));
}

void FridgeCleaning::finish() {
    step = kDone;
    kit::showNextButton(nextButton, factorMin);
    awaitGesture(kit::Gesture::tap(nextButton));
    burst({320 * factorX, 1050 * factorY}, "ribbon_fall.plist");
    playSound("cheer_star.mp3");
    playSound("done.mp3");
    plate->runAction(kit::sequence(
        {kit::call([this] { playSound(kSwap); }), kit::moveTo(0.35, {-300, 160}), kit::hide()}));
}

// --- touch rules -------------------------------------------------------------------

Vec2 FridgeCleaning::fridgePointOf(Vec2 layerPoint) const {
    return fridge->convertToNodeSpace(convertToWorldSpace(layerPoint));
}

void FridgeCleaning::onTouchesBegan(const std::vector<eng::Touch*>& touches) {
    const Vec2 layerPoint = layerPointOf(touches);
    if (tapBackButton(layerPoint)) return;
    if (kit::hitNextButton(nextButton, layerPoint)) {
        playSound("next.mp3");
        handOff(story::next(StoryStep::AfterFridge));
        return;
    }
    const Vec2 p = fridgePointOf(layerPoint);
    if (takeTowel(p)) return;
    if (step == kThrowFruits) pickItem(p, kOnShelf);
    if (step == kPlaceItems) pickItem(p, kPicked);
}

bool FridgeCleaning::takeTowel(Vec2 p) {
    if (!towel->isVisible() || !kit::hasStage(towel, kWaiting) ||
        !towel->getBoundingBox().containsPoint(p))
        return false;
    step = kRubSpots;
    towel->stopAllActions();
    grabPosition = towel->getPosition();
    towel->runAction(pickPulse(towel));
    towel->setTag(kHeld);
    playSound(kPickUp);
    heldItem = kTowel;
    awaitNextSpot();
    return true;
}

// One touch picks one item: of several under the finger, the one drawn on top.
void FridgeCleaning::pickItem(Vec2 p, int readyTag) {
    for (std::size_t k = kItems; k-- > 0;) {
        eng::Sprite* item = items[k];
        if (!item->isVisible() || !kit::hasStage(item, readyTag) ||
            !item->getBoundingBox().containsPoint(p))
            continue;
        // A pulse or wobble cut short would leave it tilted or shrunk.
        item->stopAllActions();
        item->setScale(step == kPlaceItems ? kPlateScale[k] : kShelf[k].scale);
        item->setRotation(kShelf[k].rotation);
        grabPosition = item->getPosition();
        item->runAction(pickPulse(item));
        item->setTag(kPicked);
        playSound(kPickUp);
        heldItem = static_cast<int>(k) + 1;
        dragging.pick(item, dropMarker);
        return;
    }
}

void FridgeCleaning::onTouchesMoved(const std::vector<eng::Touch*>& touches) {
    if (heldItem == kNothing) return;
    const Vec2 p = fridgePointOf(layerPointOf(touches));
    if (heldItem == kTowel)
        rubSpots(p);
    else
        carryItem(p);
}

void FridgeCleaning::rubSpots(Vec2 p) {
    if (std::any_of(spots.begin(), spots.end(),
                    [](const eng::Sprite* spot) { return spot->isVisible(); })) {
        towel->setPosition(p);
        dropMarker->setPosition(p);
    }
    if (kit::hasStage(towel, kHeld)) {
        towel->setTag(kRubbing);
        rubSound.start(*this);
    }
    const eng::Rect marker = dropMarker->getBoundingBox();
    for (eng::Sprite* spot : spots) {
        if (!spot->isVisible() || !kit::hasStage(spot, kDirty) ||
            !spot->getBoundingBox().intersectsRect(marker))
            continue;
        hideHand(hand);
        if (spot->getOpacity() <= kLastTrace) {
            towel->setTag(kHeld);
            // Only the scrubbing stops: a praise voice still playing goes on.
            rubSound.stop(*this);
            spot->setOpacity(0);
            playPraise();
            spot->setVisible(false);
            spot->setTag(kClean);
            smoke(spot->getPosition(), "starSuccess.plist");
            Call_Completed();
        } else {
            spot->setOpacity(static_cast<std::uint8_t>(spot->getOpacity() - kRubStrength));
        }
        return;
    }
}

void FridgeCleaning::carryItem(Vec2 p) {
    const auto i = static_cast<std::size_t>(heldItem - 1);
    if (step == kPlaceItems) {
        if (dragging.follow(p, {itemShadows[i]}) == 0 && itemShadows[i]->isVisible())
            placeOnShadow(i);
        return;
    }
    if (dragging.follow(p, {dustbin}) == 0 && items[i]->isVisible()) throwAway(i);
}

// Only the item's own silhouette takes it; once there it stays put.
void FridgeCleaning::placeOnShadow(std::size_t i) {
    eng::Sprite* item = items[i];
    hideHand(hand);
    itemShadows[i]->setVisible(false);
    item->stopAllActions();
    dragging.snapTo(itemShadows[i]->getPosition());
    dropMarker->setPosition(kMarkerRest);
    item->setTag(kOnShelf);
    playSound(kDrop);
    item->runAction(kit::scaleTo(0.15, kShelf[i].scale));
    heldItem = kNothing;
    Call_Completed();
}

void FridgeCleaning::throwAway(std::size_t i) {
    eng::Sprite* fruit = items[i];
    hideHand(hand);
    dragging.snapTo(kThrowFrom);
    dropMarker->setPosition(kMarkerRest);
    fruit->runAction(kit::sequence(
        {kit::together({eng::JumpTo::create(0.35, kThrowInto, 70, 1), kit::scaleTo(0.35, 0.35f),
                        kit::call([this] { playSound(kDrop); })}),
         kit::hide(), kit::call(this, &FridgeCleaning::Call_Completed)}));
    dustbin->stopActionByTag(kSquashKey);
    dustbin->setScale(1);
    dustbin->runAction(kit::keyed(
        static_cast<kit::ActionKey>(kSquashKey),
        kit::sequence({eng::ScaleTo::create(0.25, 1, 0.7f), eng::ScaleTo::create(0.25, 1, 1)})));
    heldItem = kNothing;
    awaitGesture(kit::Gesture::none());
}

void FridgeCleaning::onTouchesEnded(const std::vector<eng::Touch*>& /*touches*/) {
    // An item let go off its silhouette waits there, still held.
    if (step == kPlaceItems) return;
    if (heldItem == kTowel) {
        towel->setTag(kHeld);
        rubSound.stop(*this);
        return;
    }
    if (heldItem == kNothing) return;
    eng::Sprite* fruit = items[static_cast<std::size_t>(heldItem - 1)];
    dragging.returnHome();
    playSound("wrong_item.mp3");
    fruit->runAction(
        kit::sequence({eng::RotateBy::create(0.15, 10), eng::RotateBy::create(0.15, -10)}));
    fruit->setTag(kOnShelf);
    heldItem = kNothing;
    awaitNextThrow(false);
}
