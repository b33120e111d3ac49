#include "scenes/example/ExampleScene.h"

#include "engine/actions/Intervals.h"
#include "engine/director/Director.h"
#include "scenes/common/KitActions.h"
#include "scenes/common/StandInScene.h"

using eng::Vec2;

namespace {
// --- layout: where everything stands, in design units (640 x 1136, origin
// bottom left), stretched to the window like the background and scaled by
// factorMin, so the egg and the bowl stand on the counter at any shape.
struct Place {
    const char* picture;
    Vec2 at;
    int zOrder;
};
constexpr Place kBowl{"VegitableCutting_egg_bwol.png", {430, 420}, 1};
constexpr Place kEgg{"VegitableCutting_eggFull.png", {170, 388}, 2};
constexpr Place kHand{"Hand1_1.png", {170, 388}, 10};
constexpr const char* kBackground = "Vegitable_Cuttingbg.png";
constexpr Vec2 kBackButtonAt{65, 981};
constexpr int kBackButtonZOrder = 1000;

// --- timing and hints.
constexpr double kHopSeconds = 0.5;
constexpr float kHopHeight = 60;
constexpr double kHandOffSeconds = 1.5;
// The tap hint bobs in from below right of the egg; the drag hint glides from egg to bowl.
constexpr Vec2 kTapHintFrom{40, -40};
constexpr double kTapHintSeconds = 0.4;
constexpr double kDragHintSeconds = 1.0;
}  // namespace

ExampleScene* ExampleScene::create() {
    return createLayer<ExampleScene>();
}

eng::Scene* ExampleScene::createScene() {
    return createSceneWith<ExampleScene>();
}

bool ExampleScene::build() {
    addFullScreen(kBackground);
    addBackButton(kBackButtonAt, kBackButtonZOrder);
    const auto place = [this](const Place& p) {
        return addSprite(this, p.picture, stretched(p.at), factorMin, p.zOrder);
    };
    bowl = place(kBowl);
    egg = place(kEgg);
    hand = place(kHand);
    if (!bowl || !egg || !hand) return false;
    await(Step::TapTheEgg);
    return true;
}

// --- the story ------------------------------------------------------------------

void ExampleScene::await(Step next) {
    step = next;
    const Vec2 eggAt = egg->getPosition();
    switch (next) {
        case Step::TapTheEgg:
            awaitGesture(kit::Gesture::tap(egg), hand,
                         {eggAt + kTapHintFrom * factorMin, eggAt, kTapHintSeconds});
            return;
        case Step::DragTheEgg:
            awaitGesture(
                kit::Gesture::drag(egg, bowl), hand,
                {eggAt, bowl->getPosition(), kDragHintSeconds, kit::HandMove::Style::Glide});
            return;
        case Step::EggHops:
        case Step::Done:
            awaitGesture(kit::Gesture::none());
            hideHand(hand);
            return;
    }
}

void ExampleScene::hop() {
    await(Step::EggHops);
    playSound("ClickOnButton.mp3");
    egg->runAction(
        kit::sequence({eng::JumpBy::create(kHopSeconds, {0, 0}, kHopHeight * factorMin, 1),
                       kit::call([this] { await(Step::DragTheEgg); })}));
}

void ExampleScene::finish() {
    await(Step::Done);
    playPraise();
    burst(bowl->getPosition(), "starSuccess.plist");
    runAction(kit::after(kHandOffSeconds, [this] {
        handOff([] { eng::Director::instance().pushScene(kit::StandIn::createScene(kNextScene)); });
    }));
}

// --- touch rules: each step takes only its own gesture ----------------------------------

void ExampleScene::onTouchesBegan(const std::vector<eng::Touch*>& touches) {
    const Vec2 point = layerPointOf(touches);
    if (tapBackButton(point) || !egg->getBoundingBox().containsPoint(point)) return;
    if (step == Step::TapTheEgg) {
        hop();
    } else if (step == Step::DragTheEgg) {
        hideHand(hand);
        carry.pick(egg);
    }
}

void ExampleScene::onTouchesMoved(const std::vector<eng::Touch*>& touches) {
    if (carry.carrying()) carry.follow(layerPointOf(touches), {bowl});
}

// Let go on the bowl, the egg stays in it; anywhere else it goes home and the
// drag is asked for again.
void ExampleScene::onTouchesEnded(const std::vector<eng::Touch*>& touches) {
    if (!carry.carrying()) return;
    if (carry.follow(layerPointOf(touches), {bowl}) == kit::DragAndDrop::kNoTarget) {
        carry.returnHome();
        await(Step::DragTheEgg);
        return;
    }
    carry.snapTo(bowl->getPosition());
    finish();
}
