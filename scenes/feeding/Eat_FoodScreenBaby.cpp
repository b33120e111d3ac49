#include "scenes/feeding/Eat_FoodScreenBaby.h"

#include <functional>

#include "app/GameState.h"
#include "app/Story.h"
#include "engine/actions/Intervals.h"
#include "engine/events/Touch.h"
#include "engine/nodes/Scene.h"
#include "scenes/common/KitActions.h"

using eng::Vec2;

namespace {
constexpr const char* kLipResting = "Bath_RoomScreen_Baby_Face_Lip_1.png";
constexpr const char* kLipOpen = "Bath_RoomScreen_Baby_Face_Lip.png";
// Far above the window until a dish puts the hand and the boxes somewhere.
constexpr Vec2 kOutOfSight{65, 1136155};
constexpr float kHitBoxScale = 0.6f;
// One chewing at a time: a new one starts over.
constexpr int kChewKey = 0x4357;
// A swallowed food is gone after a second; the story looks a little later.
constexpr double kLookAfterEating = 1.2;

// A part of the baby: a picture with an anchor at a point of its parent.
eng::Sprite* addPart(eng::Node* parent, const char* file, Vec2 anchor, Vec2 at) {
    eng::Sprite* part = eng::Sprite::create(file);
    if (!part) return nullptr;
    part->setAnchorPoint(anchor);
    part->setPosition(at);
    parent->addChild(part);
    return part;
}
eng::Sprite* addMirroredPart(eng::Node* parent, const char* file, Vec2 anchor, Vec2 at) {
    eng::Sprite* part = addPart(parent, file, anchor, at);
    if (part) part->setFlippedX(true);
    return part;
}
constexpr Vec2 kCentre{0.5f, 0.5f};
}  // namespace

Eat_FoodScreenBaby* Eat_FoodScreenBaby::create() {
    return createLayer<Eat_FoodScreenBaby>();
}

eng::Scene* Eat_FoodScreenBaby::createScene() {
    return createSceneWith<Eat_FoodScreenBaby>();
}

bool Eat_FoodScreenBaby::build() {
    // The dish is the one this visit was made for, whatever a later scene
    // sets Food_Index to.
    dish = static_cast<Dish>(Food_Index);
    addFrame();
    addBaby();
    layOutDish();
    return true;
}

Vec2 Eat_FoodScreenBaby::chairPoint(float a, float b) const {
    return chair->getPosition() + Vec2{a * factorMin, b * factorMin};
}

// --- the baby and the frame --------------------------------------------------------

void Eat_FoodScreenBaby::addFrame() {
    addBannerPlaceholder();
    background = addFullScreen("MainScreen_bg.png");
    addBackButton({65, 981}, 1000);
    hand = addSprite(this, "Hand1_1.png", stretched(kOutOfSight), factorMin, 100);
    hand->setVisible(false);
    for (eng::Sprite** box : {&mouthZone, &dragTip}) {
        *box =
            addSprite(this, "Hand1_1.png", stretched(kOutOfSight), factorMin * kHitBoxScale, 100);
        (*box)->setColor(eng::Color3B::black());
        (*box)->setOpacity(0);
    }
    chair = addSprite(this, "Characeter_chair.png", stretched({320, 560}), factorMin);
    // The baby's frame is the size of the background, so the parts below
    // are measured from its lower left corner; it is never seen itself.
    babyRoot = addSprite(this, "MainScreen_bg.png", stretched({335, 430}), factorMin);
    babyRoot->setPosition(chairPoint(15, -130));
    babyRoot->setOpacity(0);
}

void Eat_FoodScreenBaby::addBaby() {
    body = addPart(babyRoot, "Bath_RoomScreen_Baby_Body.png", {0.5f, 0}, {305, 415});
    body->setTag(1);
    armLeftUpper = addPart(body, "Bath_RoomScreen_Baby_Elbow_2.png", {1, 1}, {87, 247});
    armLeftLower = addPart(armLeftUpper, "Bath_RoomScreen_Baby_Elbow_1.png", {1, 0}, {24, 0});
    babyHandLeft =
        addPart(armLeftLower, "Bath_RoomScreen_Baby_Hand_1.png", {0.85f, 0.15f}, {18, 59});
    armRightUpper = addMirroredPart(body, "Bath_RoomScreen_Baby_Elbow_2.png", {0, 1}, {178, 247});
    armRightLower =
        addMirroredPart(armRightUpper, "Bath_RoomScreen_Baby_Elbow_1.png", {0, 0}, {46, 0});
    babyHandRight =
        addMirroredPart(armRightLower, "Bath_RoomScreen_Baby_Hand_1.png", {0.15f, 0.15f}, {38, 59});
    // A second body over the shoulder joints, a second face over the eyes.
    bodyCover = addPart(body, "Bath_RoomScreen_Baby_Body.png", kCentre, {131, 129});
    face = addPart(body, "Bath_RoomScreen_Baby_Face_Face_1.png", {0.5f, 0}, {130, 235});
    hairBack = addPart(face, "Bath_RoomScreen_Baby_Face_Hair.png", kCentre, {142, 50});
    eyeWhite = addPart(face, "Bath_RoomScreen_Baby_Face_WhiteEye.png", kCentre, {143, 106});
    eyePupil = addPart(face, "Bath_RoomScreen_Baby_Face_BlackEye.png", kCentre, {146, 106});
    faceCover = addPart(face, "Bath_RoomScreen_Baby_Face_Face_1.png", kCentre, {144, 128});
    eyeLash = addPart(face, "Bath_RoomScreen_Baby_Eye_Lash.png", kCentre, {144, 113});
    eyeBrow = addPart(face, "Bath_RoomScreen_Baby_Face_EyeBrow.png", kCentre, {145, 160});
    hairFront = addPart(face, "Bath_RoomScreen_Baby_Face_Hair_1.png", kCentre, {142, 220});
    mouth = addPart(face, kLipResting, kCentre, {145, 51});
    // The table comes after the baby, so it hides the baby's lower body.
    table = addSprite(this, "Characeter_BG_Table.png", stretched({320, 208}));
    table->setScale(factorX, factorY);
    dress = addPart(body, "Bath_RoomScreen_Dress.png", kCentre, {129, 169});

    // Breathing: the chest rises and falls while the seat stays put.
    body->runAction(kit::forever({eng::ScaleTo::create(2, 1, 0.985f), eng::ScaleTo::create(2, 1)}));
}

void Eat_FoodScreenBaby::layOutDish() {
    switch (dish) {
        case Dish::Soup:
            layOutSoup();
            return;
        case Dish::Juice:
            layOutJuice();
            return;
        case Dish::HotdogAndOmelette:
            story::arrive(SceneId::Baby);
            Call_HotDogCompleted();
            return;
        case Dish::Pizza:
            Call_Pizza();
            return;
        case Dish::Toast:
            Call_Toaster();
            return;
        case Dish::Burger:
            layOutBurger();
            return;
    }
    // No dish: the baby waits and only going back leaves.
}

void Eat_FoodScreenBaby::chew(double frameTime, double delay) {
    mouth->setTexture(kLipOpen);
    mouth->stopActionByTag(kChewKey);
    mouth->runAction(kit::keyed(
        static_cast<kit::ActionKey>(kChewKey),
        kit::sequence({kit::wait(delay),
                       eng::Animate::create({kLipResting, kLipOpen, kLipResting}, frameTime)})));
}

void Eat_FoodScreenBaby::celebrateAroundTheTable() {
    for (const Vec2 corner : {Vec2{120, 768}, Vec2{520, 768}, Vec2{120, 368}, Vec2{520, 368}})
        burst(stretched(corner), "explosion_0.plist");
}

// --- step driver ----------------------------------------------------------------------

void Eat_FoodScreenBaby::HandMoveCall() {
    setTouchEnabled(true);
    switch (step) {
        case Step::SpoonMoving:
            step = Step::SpoonWaiting;
            pointAtSpoon();
            return;
        case Step::SoupStart:
        case Step::SpoonWaiting:
            pointAtSpoon();
            return;
        case Step::SoupLastSpoon:
            finishSoup();
            return;
        case Step::PairWaiting:
            pointFromFoodToMouth(hotdogPlate);
            return;
        case Step::PizzaWaiting:
            pointFromFoodToMouth(pizzaStand);
            return;
        case Step::ToastWaiting:
            pointFromFoodToMouth(toastPlate);
            return;
        default:
            return;
    }
}

void Eat_FoodScreenBaby::pointFromFoodToMouth(eng::Sprite* from) {
    const Vec2 start = from->getPosition() + Vec2{50 * factorMin, -40 * factorMin};
    const Vec2 end = mouthZone->getPosition() + Vec2{65 * factorMin, -50 * factorMin};
    awaitGesture(kit::Gesture::drag(from, mouthZone), hand, {start, end, 1.0});
}

void Eat_FoodScreenBaby::awaitDragToMouth(eng::Sprite* from) {
    if (hand->isVisible())
        pointFromFoodToMouth(from);
    else
        awaitGesture(kit::Gesture::drag(from, mouthZone));
}

void Eat_FoodScreenBaby::CallNext_Task() {
    switch (dish) {
        case Dish::Soup:
            handOff(story::next(StoryStep::AfterBabySoup));
            return;
        case Dish::Juice:
            handOff(story::next(StoryStep::AfterBabyJuice));
            return;
        case Dish::HotdogAndOmelette:
            if (step == Step::Finished)
                handOff(story::next(StoryStep::AfterBabyHotDogAndOmelette));
            else if (!hotdog->isVisible() && !omelette->isVisible())
                celebrateThePair();
            return;
        case Dish::Pizza:
            handOff(story::next(StoryStep::AfterBabyPizza));
            return;
        case Dish::Toast:
            // The first call celebrates, the second hands over.
            if (step != Step::Finished) {
                step = Step::Finished;
                celebrateAroundTheTable();
                runAction(kit::after(kCelebrationSeconds, [this] { CallNext_Task(); }));
            } else {
                handOff(story::next(StoryStep::AfterBabyToast));
            }
            return;
        case Dish::Burger:
            handOff(story::next(StoryStep::AfterBabyBurger));
            return;
    }
}

// --- touch rules ------------------------------------------------------------------------

void Eat_FoodScreenBaby::onTouchesBegan(const std::vector<eng::Touch*>& touches) {
    touchPoint = layerPointOf(touches);
    // The dish rules still see a touch that went back.
    if (tapBackButton(touchPoint)) return;
    switch (dish) {
        case Dish::Soup:
            tapSoup();
            return;
        case Dish::Juice:
            tapJuice();
            return;
        case Dish::HotdogAndOmelette:
            tapHotdogPlates();
            return;
        case Dish::Pizza:
            tapPizzaStand();
            return;
        case Dish::Toast:
            tapToastPlate();
            return;
        case Dish::Burger:
            biteBurger();
            return;
    }
}

void Eat_FoodScreenBaby::onTouchesMoved(const std::vector<eng::Touch*>& touches) {
    const Vec2 finger = layerPointOf(touches);
    switch (step) {
        case Step::HotdogCarried:
        case Step::OmeletteCarried:
            moveHotdogOrOmelette(finger);
            return;
        case Step::PizzaCarried:
            movePizza(finger);
            return;
        case Step::ToastCarried:
            moveToast(finger);
            return;
        default:
            return;
    }
}

// A food let go of stays where the finger lifted; the next drag carries it
// on, and the hint starts from there.
void Eat_FoodScreenBaby::onTouchesEnded(const std::vector<eng::Touch*>& /*touches*/) {
    switch (step) {
        case Step::HotdogCarried:
            awaitDragToMouth(hotdog);
            return;
        case Step::OmeletteCarried:
            awaitDragToMouth(omelette);
            return;
        case Step::PizzaCarried:
            awaitDragToMouth(pizza);
            return;
        case Step::ToastCarried:
            awaitDragToMouth(toast);
            return;
        default:
            return;
    }
}

bool Eat_FoodScreenBaby::carryFood(eng::Sprite* food, Vec2 finger, float tipRise) {
    food->setPosition(finger);
    dragTip->setPosition(finger + Vec2{0, tipRise * factorMin});
    return dragTip->getBoundingBox().intersectsRect(mouthZone->getBoundingBox());
}

// The food goes into the mouth, shrinking, while the baby chews; touch stays
// off until it is gone, and 1.2 s later the story looks at what is left.
void Eat_FoodScreenBaby::swallow(eng::Sprite* food, Vec2 endPoint, bool crunchOnTheWay) {
    chew(0.25);
    playSound("eat 2.mp3");
    hideHand(hand);
    awaitGesture(kit::Gesture::none());
    step = Step::Eating;
    setTouchEnabled(false);
    food->setPosition(chairPoint(10, -75));
    std::vector<eng::Action*> steps{kit::together({kit::moveTo(1, endPoint), kit::scaleTo(1, 0)})};
    if (crunchOnTheWay) steps.push_back(kit::call([this] { playSound("eat 2.mp3"); }));
    steps.push_back(kit::hide());
    steps.push_back(kit::call([this] {
        setTouchEnabled(true);
        if (dish == Dish::HotdogAndOmelette) awaitOtherFood();
    }));
    food->runAction(kit::sequence(steps));
    runAction(kit::after(kLookAfterEating, [this] { CallNext_Task(); }));
}
