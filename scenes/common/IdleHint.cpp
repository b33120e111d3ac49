#include "scenes/common/IdleHint.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "engine/director/Director.h"
#include "scenes/common/DragAndDrop.h"
#include "scenes/common/KitActions.h"
#include "scenes/common/SceneKit.h"

using eng::Vec2;

namespace kit {
namespace {

HintListener& hintListener() {
    static HintListener listener;
    return listener;
}

// The glide from where the hand is to the gesture's start, which is also
// how long the own hand takes to fade in.
constexpr double kGlideSeconds = 0.6;
// The own hand's moves, in design units (scaled by factorMin) and seconds.
constexpr float kTapReach = 30;
constexpr double kTapSeconds = 0.5;
constexpr double kDragSeconds = 1.2;
constexpr double kRubSeconds = 0.35;
constexpr double kCircleSeconds = 1.0;
// Rubbing and circling stay within this share of the target's smaller side.
constexpr float kStrokeShare = 0.25f;
// Where the fingertip is in the hand picture, so the hand's position is
// where it points.
constexpr Vec2 kFingertip{0.3f, 0.95f};
constexpr std::uint8_t kOpaque = 255;

// The part of a node's box inside the window, in world coordinates.
std::optional<eng::Rect> visibleBox(const eng::Node& node) {
    const eng::Size window = eng::Director::instance().getWinSize();
    const eng::Rect box = screenBox(node);
    const float minX = std::max(box.minX(), 0.0f);
    const float maxX = std::min(box.maxX(), window.width);
    const float minY = std::max(box.minY(), 0.0f);
    const float maxY = std::min(box.maxY(), window.height);
    if (minX > maxX || minY > maxY) return std::nullopt;
    return eng::Rect{minX, minY, maxX - minX, maxY - minY};
}

// A node that a child can see: in the tree and shown, itself and every ancestor.
bool onScreen(const eng::Node* node) {
    if (!node || !node->getParent()) return false;
    for (const eng::Node* n = node; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

}  // namespace

void setHintListener(HintListener listener) {
    hintListener() = std::move(listener);
}

void reportHint(Gesture::Kind kind, bool idle) {
    if (hintListener()) hintListener()(kind, idle);
}

void IdleHint::published(eng::Node* hand, const HandMove& move) {
    hide();
    idle_ = 0;
    sceneHand_ = hand;
    sceneMove_ = move;
}

void IdleHint::update(double dt) {
    const eng::EventDispatcher& events = eng::Director::instance().eventDispatcher();
    if (events.isTouchActive() || events.pressCount() != presses_ || !sceneWaits()) {
        presses_ = events.pressCount();
        idle_ = 0;
        hide();
        return;
    }
    idle_ += dt;
    if (!showing_ && idle_ >= kIdleSeconds) show();
}

bool IdleHint::sceneWaits() const {
    return scene_.awaitedGesture().kind != Gesture::Kind::None && scene_.touchEnabled() &&
           !scene_.hasHandedOff();
}

void IdleHint::show() {
    eng::Node* hand = sceneHand_ && sceneHand_->getParent() ? sceneHand_.get() : nullptr;
    HandMove move = sceneMove_;
    if (hand && hand->isVisible() && hand->getActionByTag(kHandMoveKey))
        return;  // the scene's own hint still shows it
    eng::Action* glide = nullptr;
    if (hand) {
        glide = moveTo(kGlideSeconds, move.from);
    } else {
        if (!ownMove(move)) return;  // nothing on screen to point at yet
        hand = ownHand_ ? ownHand_.get() : makeOwnHand(move.from);
        if (!hand) return;
        if (!hand->isVisible()) hand->setOpacity(0);
        glide = together({moveTo(kGlideSeconds, move.from), fadeTo(kGlideSeconds, kOpaque)});
    }
    hand->stopActionByTag(kHandMoveKey);
    hand->setVisible(true);
    hand->runAction(keyed(kIdleHintKey, sequence({glide, SceneKit::handCycle(hand, move)})));
    shownHand_ = hand;
    showing_ = true;
    reportHint(scene_.awaitedGesture().kind, true);
}

void IdleHint::hide() {
    if (!showing_) return;
    showing_ = false;
    const eng::RefPtr<eng::Node> hand = std::move(shownHand_);
    shownHand_.reset();
    // A hand the scene has moved or hidden since is the scene's again.
    if (!hand || !hand->getActionByTag(kIdleHintKey)) return;
    hand->stopActionByTag(kIdleHintKey);
    hand->setVisible(false);
    hand->setOpacity(kOpaque);
}

bool IdleHint::ownMove(HandMove& move) const {
    const Gesture& gesture = scene_.awaitedGesture();
    if (!onScreen(gesture.target.get())) return false;
    const std::optional<eng::Rect> box = visibleBox(*gesture.target);
    if (!box) return false;
    const Vec2 centre = scene_.convertToNodeSpace({box->midX(), box->midY()});
    const float stroke = std::min(box->size.width, box->size.height) * kStrokeShare;
    switch (gesture.kind) {
        case Gesture::Kind::Tap: {
            const float reach = kTapReach * scene_.factorMin;
            move = {centre + Vec2{reach, -reach}, centre, kTapSeconds, HandMove::Style::Bob};
            return true;
        }
        case Gesture::Kind::Drag: {
            Vec2 end;
            if (const eng::Node* destination = gesture.destination.get()) {
                const std::optional<eng::Rect> to = visibleBox(*destination);
                if (!onScreen(destination) || !to) return false;
                end = scene_.convertToNodeSpace({to->midX(), to->midY()});
            } else if (gesture.point) {
                end = *gesture.point;
            } else {
                return false;
            }
            move = {centre, end, kDragSeconds, HandMove::Style::Glide};
            return true;
        }
        case Gesture::Kind::Rub:
            move = {centre - Vec2{stroke, 0}, centre + Vec2{stroke, 0}, kRubSeconds,
                    HandMove::Style::Bob};
            return true;
        case Gesture::Kind::Circle:
            move = {centre + Vec2{stroke, 0}, centre, kCircleSeconds, HandMove::Style::Round};
            return true;
        case Gesture::Kind::None:
        case Gesture::Kind::Aim:
            return false;  // no one place to point at
    }
    return false;
}

eng::Sprite* IdleHint::makeOwnHand(Vec2 at) {
    eng::Sprite* hand =
        SceneKit::addSprite(&scene_, kHandPicture, at, scene_.factorMin, kHandZOrder);
    if (!hand) return nullptr;
    hand->setAnchorPoint(kFingertip);
    hand->setVisible(false);
    ownHand_ = hand;
    return hand;
}

}  // namespace kit
