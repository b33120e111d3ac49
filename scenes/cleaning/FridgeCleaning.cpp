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
// The hand points a little above what it shows the towel and the fruits to.
constexpr Vec2 kHandLift{0, 60};
// The hand's squash of the bin runs under its own key, so a throw never stops
// the bin's entrance or exit.
constexpr int kSquashKey = kit::kLoopKey + 1;

// Where a picture rests in the fridge (fridge pixels), its scale there and
// its tilt (kitchen items stand upright).
struct Pose {
    Vec2 at;
    float scale;
    float rotation = 0;
};
// The old fruits, lying about on the shelves.
constexpr std::array<Pose, FridgeCleaning::kItems> kFruits{{
    {{230, 405}, 0.7f, -50},
    {{480, 420}, 0.7f, 0},
    {{220, 595}, 0.6f, 30},
    {{475, 590}, 0.7f, 0},
    {{236, 780}, 0.825f, 0},
    {{445, 780}, 0.825f, 0},
}};
// The kitchen items' silhouettes: each stands on a glass shelf (tops at 345,
// 515 and 695), the bottom of its drawing on the glass, under where its fruit lay.
constexpr std::array<Pose, FridgeCleaning::kItems> kKitchenItems{{
    {{230, 400}, 0.7f},
    {{480, 384}, 0.7f},
    {{220, 559}, 0.6f},
    {{475, 582}, 0.7f},
    {{236, 758}, 0.825f},
    {{445, 769}, 0.775f},
}};
constexpr std::array<Vec2, FridgeCleaning::kSpots> kSpotAt{{{218, 793}, {473, 614}, {234, 438}}};
// The kitchen items on the risen plate, in two rows on its mat (which lies
// between x 150 and 410, y 26 and 186): the pan, the mug and the saucepan in
// front, the teapot, the pepper mill and the kettle behind them. All share
// one scale, so none overlaps another or the rim.
constexpr std::array<Vec2, FridgeCleaning::kItems> kOnPlate{
    {{209, 130}, {200, 57}, {278, 62}, {351, 136}, {358, 64}, {284, 136}}};
constexpr float kOnPlateScale = 0.38f;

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
    plate = addSprite(fridge, "Collect_ToolsScreen_plate.png", kPlateBelow, 0.75f, 5);
    plate->setVisible(false);
    for (std::size_t k = 0; k < kItems; ++k) {
        // assets: %d=1..6
        const std::string fruit = kit::numberedPicture("Fridge_DustFruit_%d.png", k);
        items[k] = addSprite(fridge, fruit, kFruits[k].at, kFruits[k].scale);
        items[k]->setRotation(kFruits[k].rotation);
        items[k]->setTag(kOnShelf);
        // assets: %d=1..6
        const std::string shadow = kit::numberedPicture("MatchTheShadow_Object_Shadow_%d.png", k);
        itemShadows[k] = addSprite(fridge, shadow, kKitchenItems[k].at, kKitchenItems[k].scale);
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
}

// --- step driver -------------------------------------------------------------------

void FridgeCleaning::HandMoveCall() {
    setTouchEnabled(true);
    switch (step) {
        case Step::ThrowFruits:
            awaitNextThrow(true);
            return;
        case Step::TowelComing:
            step = Step::TowelWaiting;
            awaitTowelOnDirt();
            return;
        case Step::PlateRising:
            step = Step::PlaceItems;
            awaitNextPlacement(true);
            return;
        default:
            return;
    }
}

// The first fruit not yet thrown, on its shelf or in the finger, goes to the
// bin; the hand shows the way only when a step starts, so it stays hidden once
// a fruit has reached the bin.
void FridgeCleaning::awaitNextThrow(bool withHand) {
    for (eng::Sprite* fruit : items) {
        if (!fruit->isVisible() || (!kit::hasStage(fruit, kOnShelf) && dragging.piece() != fruit))
            continue;
        const kit::Gesture throwIt = kit::Gesture::drag(fruit, dustbin);
        if (withHand)
            awaitGesture(
                throwIt, hand,
                {fruit->getPosition() + kHandLift, dustbin->getPosition() + Vec2{60, -10}, 1.4});
        else
            awaitGesture(throwIt);
        return;
    }
    awaitGesture(kit::Gesture::none());
}

// The towel has come: the hand shows it the way to the first spot.
void FridgeCleaning::awaitTowelOnDirt() {
    awaitGesture(kit::Gesture::drag(towel, spots[0]), hand,
                 {towel->getPosition() + kHandLift, spots[0]->getPosition() + kHandLift, 1.4});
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
        case Step::ThrowFruits:
            // Done once every fruit is in the bin, not merely picked up.
            if (std::any_of(items.begin(), items.end(),
                            [](const eng::Sprite* fruit) { return fruit->isVisible(); })) {
                awaitNextThrow(false);
                return;
            }
            step = Step::TowelComing;
            awaitGesture(kit::Gesture::none());
            hideHand(hand);
            dustbin->runAction(
                kit::sequence({kit::call([this] { playSound(kSwap); }), kit::moveTo(0.5, kBinOut),
                               kit::hide(), kit::call(this, &FridgeCleaning::Call_Completed)}));
            return;
        case Step::TowelComing:
            towel->runAction(kit::sequence(
                {kit::show(), kit::moveTo(0.5, {480, 105}), kit::call([this] { playSound(kSwap); }),
                 kit::moveTo(0.15, kTowelIn), kit::call(this, &FridgeCleaning::HandMoveCall)}));
            return;
        case Step::RubSpots:
            if (std::all_of(spots.begin(), spots.end(),
                            [](const eng::Sprite* spot) { return kit::hasStage(spot, kClean); }))
                bringKitchenItems();
            else
                awaitNextSpot();
            return;
        case Step::PlaceItems:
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
    rubSound.stop(*this);
    // The towel is gone, so the finger no longer holds it.
    dragging.drop();
    awaitGesture(kit::Gesture::none());
    for (std::size_t k = 0; k < kItems; ++k) {
        // assets: %d=1..6
        items[k]->setTexture(kit::numberedPicture("MatchTheShadow_Object_%d.png", k));
        items[k]->setLocalZOrder(6);
        items[k]->setTag(kPicked);
        items[k]->setScale(kOnPlateScale);
        // The fruit's tilt is not the item's: a teapot stands upright.
        items[k]->setRotation(0);
        itemShadows[k]->setOpacity(0);
        itemShadows[k]->runAction(kit::sequence({kit::show(), kit::fadeTo(0.2, 255)}));
    }
    step = Step::PlateRising;
    towel->runAction(kit::sequence(
        {kit::call([this] { playSound(kSwap); }), kit::moveTo(0.45, {1000, 105}), kit::hide()}));
    plate->setPosition(kPlateBelow);
    // The items show with the plate they stand on, below it never on their own.
    for (std::size_t k = 0; k < kItems; ++k) {
        items[k]->setPosition(kOnPlate[k] - Vec2{0, kRise});
        items[k]->runAction(
            kit::sequence({kit::wait(0.25), kit::show(), eng::MoveBy::create(0.35, {0, kRise})}));
    }
    plate->runAction(kit::sequence({kit::wait(0.25), kit::show(), kit::moveTo(0.35, kPlateUp),
                                    kit::call([this] { playSound(kSwap); }),
                                    kit::call(this, &FridgeCleaning::HandMoveCall)}));
}

void FridgeCleaning::finish() {
    step = Step::Done;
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

std::optional<std::size_t> FridgeCleaning::heldItem() const {
    const auto it = std::find(items.begin(), items.end(), dragging.piece());
    if (!dragging.carrying() || it == items.end()) return std::nullopt;
    return static_cast<std::size_t>(it - items.begin());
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
    if (step == Step::ThrowFruits) pickItem(p, kOnShelf);
    if (step == Step::PlaceItems) pickItem(p, kPicked);
}

// The towel is taken once it has come, and from then on follows every
// stroke; the hand still shows it the way to the first spot.
bool FridgeCleaning::takeTowel(Vec2 p) {
    if (step != Step::TowelWaiting || !towel->getBoundingBox().containsPoint(p)) return false;
    step = Step::RubSpots;
    towel->stopAllActions();
    towel->runAction(pickPulse(towel));
    playSound(kPickUp);
    dragging.pick(towel, dropMarker);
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
        if (step == Step::PlaceItems) {
            item->setScale(kOnPlateScale);
        } else {
            item->setScale(kFruits[k].scale);
            item->setRotation(kFruits[k].rotation);
        }
        item->runAction(pickPulse(item));
        item->setTag(kPicked);
        playSound(kPickUp);
        dragging.pick(item, dropMarker);
        return;
    }
}

void FridgeCleaning::onTouchesMoved(const std::vector<eng::Touch*>& touches) {
    if (!dragging.carrying()) return;
    const Vec2 p = fridgePointOf(layerPointOf(touches));
    if (dragging.piece() == towel)
        rubSpots(p);
    else if (const std::optional<std::size_t> i = heldItem())
        carryItem(*i, p);
}

void FridgeCleaning::rubSpots(Vec2 p) {
    rubSound.start(*this);
    std::array<eng::Node*, kSpots> dirty{};
    for (std::size_t k = 0; k < kSpots; ++k)
        if (spots[k]->isVisible() && kit::hasStage(spots[k], kDirty)) dirty[k] = spots[k];
    const int hit = dragging.follow(p, dirty);
    if (hit == kit::DragAndDrop::kNoTarget) return;
    eng::Sprite* spot = spots[static_cast<std::size_t>(hit)];
    // The towel is on the dirt: the hand's way there is done, rubbing is asked for.
    hideHand(hand);
    if (awaitedGesture().kind != kit::Gesture::Kind::Rub) awaitGesture(kit::Gesture::rub(spot));
    if (spot->getOpacity() > kLastTrace) {
        spot->setOpacity(static_cast<std::uint8_t>(spot->getOpacity() - kRubStrength));
        return;
    }
    // Only the scrubbing stops: a praise voice still playing goes on.
    rubSound.stop(*this);
    spot->setOpacity(0);
    playPraise();
    spot->setVisible(false);
    spot->setTag(kClean);
    smoke(spot->getPosition(), "starSuccess.plist");
    Call_Completed();
}

void FridgeCleaning::carryItem(std::size_t i, Vec2 p) {
    if (step == Step::PlaceItems) {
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
    item->runAction(kit::scaleTo(0.15, kKitchenItems[i].scale));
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
    // The next fruit can go while this one is still jumping in.
    awaitNextThrow(false);
}

void FridgeCleaning::onTouchesEnded(const std::vector<eng::Touch*>& /*touches*/) {
    // An item let go off its silhouette waits there, still held.
    if (step == Step::PlaceItems) return;
    // The towel stays held, so the next stroke rubs on.
    if (dragging.piece() == towel) {
        rubSound.stop(*this);
        return;
    }
    const std::optional<std::size_t> i = heldItem();
    if (!i) return;
    eng::Sprite* fruit = items[*i];
    dragging.returnHome();
    playSound("wrong_item.mp3");
    fruit->runAction(
        kit::sequence({eng::RotateBy::create(0.15, 10), eng::RotateBy::create(0.15, -10)}));
    // The fruits still to throw are those the story asked for when it was picked.
    fruit->setTag(kOnShelf);
}
