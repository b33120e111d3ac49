/*
 * Runs the cutting turn as a chain of timed actions: each waiting step publishes a gesture and
 * turns touch on, the matching tap starts an animation, and the callback at its end opens the next
 * wait. The turn held in `turn_` decides which tap counts, while the scene's touch switch is off
 * during the lifting and cutting moves. Which foods are done is read from the visibility of their
 * pieces on the plate, not from a counter. The plate and board must be added before a turn starts,
 * since the turn moves their sprites.
 */
#include "scenes/common/CuttingBoard.h"

#include <utility>

#include "engine/actions/Intervals.h"
#include "scenes/common/KitActions.h"
#include "scenes/common/SceneKit.h"

namespace kit {

using eng::Vec2;

namespace {
constexpr const char* kToolSound = "10 - tools selcet.mp3";
constexpr const char* kHandPicture = "Hand1_1.png";
// Board points: where a food slides in from, where it is cut, where the cut
// right half slides to, and the knife's rest and stroke.
constexpr Vec2 kFoodEntry{825, 155};
constexpr Vec2 kFoodAt{225, 155};
constexpr Vec2 kFoodOvershoot{240, 155};
constexpr Vec2 kRightHalfApart{285, 155};
constexpr Vec2 kKnifeRest{-55, 100};
constexpr float kKnifeRestRotation = -30;
// The cut brings the knife's point (95 px below its centre) down onto the
// board's top, just in front of the food, not past the board's front edge.
constexpr float kBoardTopY = 75;
constexpr float kKnifePointBelowCentre = 95;
// 75 + 95 = 170, so from the default lifted height of 250 the knife comes down 80.
constexpr float kKnifeStrokeY = kBoardTopY + kKnifePointBelowCentre;
// Where the halves fly to, up to the plate.
constexpr Vec2 kHalvesToPlate{0, 550};
// The pointing hand's bob beside what it points at.
constexpr Vec2 kPointNear{65, 0};
constexpr Vec2 kPointFar{110, 0};
constexpr double kPointSeconds = 0.35;

eng::Action* jumpTo(double seconds, Vec2 to, float height) {
    return eng::JumpTo::create(seconds, to, height, 1);
}
}  // namespace

eng::Sprite* CuttingBoard::addPlate() {
    plate = SceneKit::addSprite(&scene_, "VegitableCutting_plate.png", scene_.centred({140, 545}),
                                scene_.factorMin);
    return plate;
}

// Knife, halves and hand are children of the board, so their positions are board points and they
// move along with it.
void CuttingBoard::addBoard() {
    board = SceneKit::addSprite(&scene_, "VegitableCutting_stand.png", scene_.centred({375, 310}),
                                scene_.factorMin);
    // Tomato pictures until the first food is chosen, in the same frame.
    vegLeft = SceneKit::addSprite(board, "VegitableCutting_Tomato_Full_1.png", kFoodEntry);
    knife = SceneKit::addSprite(board, "VegitableCutting_Kanife1.png", kKnifeRest);
    knife->setRotation(kKnifeRestRotation);
    vegRight = SceneKit::addSprite(board, "VegitableCutting_Tomato_Full_2.png", kFoodEntry);
    hand = SceneKit::addSprite(board, kHandPicture, {100, 100}, 1, 100);
    hand->setVisible(false);
}

// At least one food must still have its first piece hidden: with none left, `sendHalves` returns
// before it can reach `allCut`.
void CuttingBoard::start(Turns turns) {
    turns_ = std::move(turns);
    bringNextFood();
}

// Showing a first piece is what moves the turn on: with two foods and only the first one's piece
// visible, this returns the second. The pointer leads into `turns_.foods`, so that list must not
// change while it is in use.
const CuttingBoard::Food* CuttingBoard::nextFood() const {
    for (const Food& food : turns_.foods)
        if (!food.firstPiece->isVisible()) return &food;
    return nullptr;
}

void CuttingBoard::bringNextFood() {
    turn_ = Turn::FoodSlidesIn;
    vegLeft->setLocalZOrder(1);
    knife->setLocalZOrder(2);
    vegRight->setLocalZOrder(1);
    scene_.awaitGesture(Gesture::none());

    // The halves go back to the entry point before the slide shows them, as the last turn left
    // them hidden at the plate.
    for (eng::Sprite* half : {vegLeft, vegRight}) half->setPosition(kFoodEntry);
    // Called once per half so that each gets its own actions: 0.7 s in all, from x 825 to 225, on
    // to 240 and back to 225.
    const auto slideIn = [] {
        return std::vector<eng::Action*>{kit::show(), kit::moveTo(0.5, kFoodAt),
                                         kit::moveTo(0.1, kFoodOvershoot),
                                         kit::moveTo(0.1, kFoodAt)};
    };
    vegLeft->runAction(kit::sequence(slideIn()));
    std::vector<eng::Action*> right = slideIn();
    // Only the right half carries the callback, so the wait opens once, when both halves have
    // arrived.
    right.push_back(kit::call([this] { await(Turn::AwaitLift); }));
    vegRight->runAction(kit::sequence(right));

    if (const Food* food = nextFood()) {
        vegLeft->setTexture(food->leftHalf);
        vegRight->setTexture(food->rightHalf);
    }
}

void CuttingBoard::await(Turn next) {
    turn_ = next;
    scene_.setTouchEnabled(true);
    pointAt(next == Turn::AwaitHalves ? vegLeft : knife);
}

// The target's position is read once, so it must be at rest by now. For the left half at (225,
// 155) the hand bobs between (290, 155) and (335, 155).
void CuttingBoard::pointAt(eng::Sprite* target) {
    const Vec2 at = target->getPosition();
    scene_.awaitGesture(Gesture::tap(target), hand,
                        {at + kPointNear, at + kPointFar, kPointSeconds});
}

void CuttingBoard::pointBetween(const Gesture& gesture, Vec2 from, Vec2 to, double seconds) {
    scene_.awaitGesture(gesture, hand, {from, to, seconds});
}

void CuttingBoard::hideHand() {
    SceneKit::hideHand(hand);
}

// --- touch rules -------------------------------------------------------------------

void CuttingBoard::touch(Vec2 boardPoint) {
    const bool onKnife = knife->getBoundingBox().containsPoint(boardPoint);
    const bool onHalves = vegLeft->getBoundingBox().containsPoint(boardPoint) ||
                          vegRight->getBoundingBox().containsPoint(boardPoint);
    // Both the turn and the place must match. Taps during a slide, a stroke or the flight to the
    // plate fall through, even where touch is on.
    if (turn_ == Turn::AwaitLift && onKnife)
        liftKnife();
    else if (turn_ == Turn::AwaitCut && onKnife)
        cut();
    else if (turn_ == Turn::AwaitHalves && onHalves)
        sendHalves();
}

void CuttingBoard::liftKnife() {
    turn_ = Turn::Lifting;
    scene_.setTouchEnabled(false);
    scene_.awaitGesture(Gesture::none());
    scene_.playSound(kToolSound);
    hideHand();
    vegLeft->setLocalZOrder(1);
    knife->setLocalZOrder(1);
    // The right half now lies over the knife; `bringNextFood` puts the knife back on top.
    vegRight->setLocalZOrder(2);
    // Upright for the stroke; the turn by -30 at the end of `cut` brings back the rest angle, so
    // the two must stay in step.
    knife->setRotation(0);
    knife->runAction(
        kit::sequence({jumpTo(0.5, {kFoodAt.x, turns_.liftHeight}, 100), kit::wait(0.15),
                       kit::call([this] { await(Turn::AwaitCut); })}));
}

void CuttingBoard::cut() {
    turn_ = Turn::Cutting;
    scene_.setTouchEnabled(false);
    scene_.awaitGesture(Gesture::none());
    hideHand();
    scene_.playSound(kToolSound);
    // The knife lands at 0.5 s, the right half starts to part at 0.6 s and stops at 0.9 s, before
    // the knife is back at 1.0 s and the halves can be tapped.
    vegRight->runAction(kit::sequence({kit::wait(0.6), kit::moveTo(0.3, kRightHalfApart)}));
    knife->runAction(kit::sequence(
        {kit::moveTo(0.5, {kFoodAt.x, kKnifeStrokeY}),
         kit::call([this] { scene_.playSound("button_click.mp3"); }),
         kit::together({jumpTo(0.5, kKnifeRest, 200), eng::RotateBy::create(0.5, -30)}),
         kit::call([this] { await(Turn::AwaitHalves); })}));
}

void CuttingBoard::sendHalves() {
    turn_ = Turn::HalvesSent;
    scene_.setTouchEnabled(false);
    scene_.awaitGesture(Gesture::none());
    scene_.playSound(kToolSound);
    hideHand();
    vegLeft->runAction(kit::sequence({jumpTo(0.45, kHalvesToPlate, 450), kit::hide()}));
    vegRight->runAction(kit::sequence({jumpTo(0.45, kHalvesToPlate, 450), kit::hide(),
                                       kit::call([this] { scene_.setTouchEnabled(true); })}));

    // Still the food just cut, because its first piece stays hidden until the halves land 0.45 s
    // from now.
    const Food* food = nextFood();
    if (!food) return;
    for (eng::Sprite* piece : {food->firstPiece, food->secondPiece})
        piece->runAction(kit::sequence({kit::wait(0.45), kit::show()}));
    const bool last = food == &turns_.foods.back();
    // By 1.05 s the piece has been visible for 0.6 s, so `bringNextFood` finds the following food.
    // Run any earlier than 0.45 s, it would bring the same one again.
    vegRight->runAction(kit::after(1.05, [this, last] {
        if (last)
            turns_.allCut();
        else
            bringNextFood();
    }));
}

// --- leaving -----------------------------------------------------------------------

void CuttingBoard::tipPlate(float overY, double hold, std::function<void()> gone) {
    plate->setLocalZOrder(5);  // over the board, which it crosses
    // The turns of 30 and -30 cancel out, so the plate leaves level. Without `hold` the whole move
    // takes 1.4 s.
    std::vector<eng::Action*> tip{kit::moveTo(0.35, scene_.centred({200, overY})),
                                  eng::RotateBy::create(0.35, 30),
                                  kit::wait(hold),
                                  eng::RotateBy::create(0.35, -30),
                                  kit::moveTo(0.35, scene_.centred({870, overY + 5})),
                                  kit::hide()};
    if (gone) tip.push_back(kit::call(std::move(gone)));
    plate->runAction(kit::sequence(tip));
}

void CuttingBoard::clearAway() {
    // Hidden before it travels back, so the return is not seen. It has to be shown again at the
    // end because a hidden parent would hide the hand too.
    board->runAction(kit::sequence({kit::moveTo(0.65, scene_.centred({-500, 310})), kit::hide(),
                                    eng::FadeOut::create(0.01),
                                    kit::moveTo(0.01, scene_.centred({375, 310})), kit::show()}));
    for (eng::Sprite* sprite : {knife, vegLeft, vegRight}) sprite->setVisible(false);
    // With every first piece visible, `nextFood` has nothing left to return.
    for (const Food& food : turns_.foods) {
        food.firstPiece->setVisible(true);
        food.secondPiece->setVisible(true);
    }
}

}  // namespace kit
