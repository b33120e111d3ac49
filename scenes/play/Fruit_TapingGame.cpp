#include "scenes/play/Fruit_TapingGame.h"

#include <algorithm>
#include <string>

#include "app/Story.h"
#include "engine/actions/Intervals.h"
#include "engine/base/SegmentHit.h"
#include "engine/director/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/services/AudioPlayer.h"
#include "scenes/common/KitActions.h"
#include "scenes/common/Unstretch.h"

using eng::Vec2;

namespace {
constexpr const char* kPanelFont = "Arial-RoundedBold.ttf";
constexpr const char* kPopupFont = "LilitaOne-Regular.ttf";
constexpr const char* kSliceSound = "FruitSlice.mp3";
constexpr const char* kSparkle = "successSparkle_fullScreen.plist";
constexpr eng::Color3B kPopupNumber{250, 238, 120};
constexpr float kButtonScale = 0.9f;
constexpr float kPanelHeightScale = 0.8f;
constexpr float kPopupScale = 1.125f;
constexpr std::uint8_t kDimOpacity = 190;
constexpr std::uint8_t kSplashOpacity = 180;
// Where a fruit waits (design point) and where every fruit goes when the
// round ends (layer pixels): out of the window.
constexpr Vec2 kRestingAt{155, -350};
constexpr Vec2 kPutAwayAt{1000, 10000};
// Fruits start and end their flight this far below the window (times factorMin).
constexpr float kBelowWindow = -200;
// The arc rises this much above the straight climb (design units, times factorY).
constexpr float kJumpHeight = 300;
// The falling pieces start this far either side of the finger (times factorMin).
constexpr float kPieceSpread = 60;
constexpr float kPieceScale = 1.5f;

// The launch pattern a round starts from (the background's tag).
constexpr int kFirstPattern = 1;
// The six launch points of each pattern (design points), by the pattern read.
using Pattern = std::array<Vec2, Fruit_TapingGame::kLaunchPoints>;
constexpr std::array<Pattern, Fruit_TapingGame::kPatterns> kPatternTable{{
    {{{139, 750}, {341, 800}, {523, 700}, {191, 600}, {471, 850}, {221, 400}}},
    {{{221, 750}, {471, 800}, {191, 700}, {523, 600}, {341, 850}, {139, 400}}},
    {{{523, 850}, {341, 800}, {139, 700}, {221, 750}, {471, 500}, {191, 400}}},
    {{{221, 850}, {191, 800}, {341, 700}, {471, 600}, {523, 500}, {139, 750}}},
}};

// One kind of fruit: its two halves (the second a child of the first at
// `childAt`, in the first's pixels), its scale (times factorMin) and what a
// slice shows: two falling pieces, a juice splash, how far the blade flash
// rises (times factorMin) and the bubbles.
struct Kind {
    const char* half1;
    const char* half2;
    Vec2 childAt;
    float scale;
    const char* piece1;
    const char* piece2;
    const char* splash;
    float bladeRise;
    const char* bubbles;
};
constexpr std::array<Kind, Fruit_TapingGame::kKinds> kKindTable{{
    {"VegitableCutting_Brocali_Full_1.png",
     "VegitableCutting_Brocali_Full_2.png",
     {137, 155},
     0.7f,
     "VegitableCutting_Brocoli_Pices_1.png",
     "VegitableCutting_Brocoli_Pices_2.png",
     "FruitTapping_Green.png",
     25,
     "GreenBubble.plist"},
    {"VegitableCutting_Carrot_Full_1.png",
     "VegitableCutting_Carrot_Full_2.png",
     {184, 90},
     0.7f,
     "VegitableCutting_Carrot_Pices_1.png",
     "VegitableCutting_Carrot_Pices_2.png",
     "FruitTapping_Orange.png",
     15,
     "OrangeBubble.plist"},
    {"VegitableCutting_Corn_Full_1.png",
     "VegitableCutting_Corn_Full_2.png",
     {182, 109},
     0.7f,
     "VegitableCutting_Makai_Pices_1.png",
     "VegitableCutting_Makai_Pices_2.png",
     "FruitTapping_Yellow.png",
     15,
     "Yellow.plist"},
    {"VegitableCutting_Grapes_Full_1.png",
     "VegitableCutting_Grapes_Full_2.png",
     {168, 97},
     0.7f,
     "VegitableCutting_Grapes_Pices_1.png",
     "VegitableCutting_Grapes_Pices_2.png",
     "FruitTapping_purpal.png",
     15,
     "PurpleBubble.plist"},
    {"VegitableCutting_Strawbery_Full_1.png",
     "VegitableCutting_Strawbery_Full_2.png",
     {123, 95},
     0.7f,
     "VegitableCutting_Strawbery_Pices_1.png",
     "VegitableCutting_Strawbery_Pices_2.png",
     "FruitTapping_red.png",
     15,
     "RedBubble.plist"},
    {"VegitableCutting_Tomato_Full_1.png",
     "VegitableCutting_Tomato_Full_2.png",
     {140, 136},
     0.6f,
     "VegitableCutting_Tomato_Pices_1.png",
     "VegitableCutting_Tomato_Pices_2.png",
     "FruitTapping_red.png",
     15,
     "RedBubble.plist"},
}};

// The popup's three stars (popup pixels): each pops up once, `delay` seconds
// after creation, through `overshoot` to `scale`.
struct Star {
    Vec2 at;
    float rotation;
    bool mirrored;
    double delay;
    float overshoot;
    float scale;
};
constexpr std::array<Star, 3> kStars{{
    {{245, 255}, -15, true, 0.65, 0.74375f, 0.875f},
    {{385, 270}, 0, false, 0.85, 0.85f, 1},
    {{520, 255}, 15, false, 1.05, 0.74375f, 0.875f},
}};
constexpr double kStarPopSeconds = 0.2;

// The result rows (popup pixels): each caption ends at the column and its
// number starts a gap after it, so both rows read alike whatever their widths.
constexpr float kPopupColumn = 432;
constexpr float kPopupGap = 20;
constexpr float kScoreRowY = 10;
constexpr float kScoreNumberY = 5;
constexpr float kMissedRowY = -80;

// The result loop's sparkles (design points).
constexpr Vec2 kSparkleLowLeft{220, 418};
constexpr Vec2 kSparkleHighRight{420, 718};
constexpr Vec2 kSparkleMiddle{320, 568};
constexpr Vec2 kSparkleLowRight{420, 418};
constexpr Vec2 kSparkleHighLeft{220, 718};

const char* const kLaunchKey = "Position_Call";
const char* const kPatternKey = "Call_ChangePosition";
}  // namespace

Fruit_TapingGame* Fruit_TapingGame::create() {
    return createLayer<Fruit_TapingGame>();
}

eng::Scene* Fruit_TapingGame::createScene() {
    return createSceneWith<Fruit_TapingGame>();
}

bool Fruit_TapingGame::build() {
    style.particle = {.zOrder = 500, .scaleByFactorMin = true, .lifetime = 2.0};

    addBannerPlaceholder();
    addScorePanel();
    background = addFullScreen("Firut_Slice_bg.png");
    background->setTag(kFirstPattern);
    dimLayer = addFullScreen("BlackScreen.png", 500);
    dimLayer->setTag(1);
    backButton = addSprite(this, "FruitTapping_BackBTN.png", stretched({65, 980}),
                           factorMin * kButtonScale, 5);
    skipButton = addSprite(this, "skip.png", stretched({575, 860}), factorMin * kButtonScale, 5);
    addFruits();
    sliceTargetLabel->setString("/" + std::to_string(sliceTarget));

    Call_ChangePosition();
    schedule([this](float) { Position_Call(); }, kLaunchKey, kLaunchSeconds);
    schedule([this](float) { Call_ChangePosition(); }, kPatternKey, kPatternSeconds);
    Alert_Completed_Call();
    // The targets move: only a solver that watches them can aim.
    awaitGesture(kit::Gesture::aim());
    return true;
}

// --- layout ------------------------------------------------------------------------

// The counters sit in a panel stretched to the window; they keep their shape.
void Fruit_TapingGame::addScorePanel() {
    scorePanel = addSprite(this, "FruitTapping_Penal.png", stretched({320, 971}), 1, 2);
    scorePanel->setScale(factorX, factorY * kPanelHeightScale);
    const Vec2 even = kit::undoStretch(factorX, factorY, factorMin);
    const auto counter = [&](const char* text, float size, Vec2 at) {
        eng::Label* label = eng::Label::create(text, kPanelFont, size);
        label->setPosition(at);
        label->setScale(even.x, even.y);
        scorePanel->addChild(label);
        return label;
    };
    sliceTargetLabel = counter("/", 40, {315, 65});
    sliceCountLabel = counter("0", 40, {260, 65});
    missedCountLabel = counter("0", 45, {535, 65});
}

void Fruit_TapingGame::addFruits() {
    for (int i = 0; i < kFruits; ++i) {
        const Kind& kind = kKindTable[static_cast<std::size_t>(kindOf(i))];
        eng::Sprite* fruit =
            addSprite(this, kind.half1, stretched(kRestingAt), factorMin * kind.scale, 1);
        addSprite(fruit, kind.half2, kind.childAt);
        fruits[static_cast<std::size_t>(i)] = fruit;
    }
}

void Fruit_TapingGame::Alert_Completed_Call() {
    dimLayer->setVisible(false);
    resultPopup = addSprite(this, "Congracation_rabin.png", stretched({310, 700}), 0, 501);
    resultPopup->setVisible(false);
    for (std::size_t i = 0; i < kStars.size(); ++i) addPopupStar(i);
    popupScoreLabel = addPopupRow("Score:", kScoreRowY, kScoreNumberY);
    popupMissedLabel = addPopupRow("Missed:", kMissedRowY, kMissedRowY);
}

// The stars pop up while the popup is still hidden, so it always opens on
// three full stars: there is no rating by score.
void Fruit_TapingGame::addPopupStar(std::size_t index) {
    const Star& star = kStars[index];
    eng::Sprite* sprite = addSprite(resultPopup, "Congracation_star_fill.png", star.at, 0);
    sprite->setFlippedX(star.mirrored);
    sprite->setRotation(star.rotation);
    sprite->runAction(
        kit::sequence({kit::wait(star.delay), kit::scaleTo(kStarPopSeconds, star.overshoot),
                       kit::scaleTo(kStarPopSeconds, star.scale)}));
    stars[index] = sprite;
}

eng::Label* Fruit_TapingGame::addPopupRow(const char* caption, float y, float numberY) {
    addPopupLabel(caption, {kPopupColumn, y}, {1, 0.5f}, eng::Color3B::white());
    return addPopupLabel("", {kPopupColumn + kPopupGap, numberY}, {0, 0.5f}, kPopupNumber);
}

eng::Label* Fruit_TapingGame::addPopupLabel(const char* text, Vec2 at, Vec2 anchor,
                                            eng::Color3B colour) {
    eng::Label* label = eng::Label::create(text, kPopupFont, 60);
    label->setAnchorPoint(anchor);
    label->setPosition(at);
    label->setTextColor(colour);
    resultPopup->addChild(label);
    return label;
}

// --- the round -------------------------------------------------------------------

void Fruit_TapingGame::Call_ChangePosition() {
    const int pattern = background->getTag();
    if (pattern < 1 || pattern > kPatterns) return;
    const Pattern& points = kPatternTable[static_cast<std::size_t>(pattern - 1)];
    for (std::size_t i = 0; i < points.size(); ++i) launchPoints[i] = stretched(points[i]);
    background->setTag(pattern % kPatterns + 1);
}

// Like drawing from a bag: each launch point once before any comes again.
void Fruit_TapingGame::Position_Call() {
    if (recentPoints.size() == static_cast<std::size_t>(kLaunchPoints)) recentPoints.clear();
    int k = 0;
    do {
        k = static_cast<int>(eng::Director::instance().random().next() % kLaunchPoints);
    } while (std::find(recentPoints.begin(), recentPoints.end(), k) != recentPoints.end());
    recentPoints.push_back(k);
    launchPoint = k;
    HandMoveCall();
}

void Fruit_TapingGame::HandMoveCall() {
    const int i = nextFruit;
    nextFruit = i == kFruits - 1 ? 0 : i + 1;
    const Vec2 top = launchPoints[static_cast<std::size_t>(launchPoint)];
    const Vec2 below{top.x, kBelowWindow * factorMin};
    eng::Sprite* fruit = fruits[static_cast<std::size_t>(i)];
    setState(i, FruitState::InFlight);
    fruit->setPosition(below);
    fruit->runAction(kit::sequence({
        kit::show(),
        kit::together({eng::JumpTo::create(kRiseSeconds, top, kJumpHeight * factorY, 1),
                       eng::RotateBy::create(kRiseSeconds, 360)}),
        kit::together({kit::moveTo(kFallSeconds, below), eng::RotateBy::create(kRiseSeconds, 180)}),
        eng::FadeIn::create(kFlightSeconds - 2 * kRiseSeconds),
        kit::call(this, &Fruit_TapingGame::UpdateMissed_Call),
    }));
}

void Fruit_TapingGame::UpdateMissed_Call() {
    ++missedCount;
    missedCountLabel->setString(std::to_string(missedCount));
}

Fruit_TapingGame::FruitState Fruit_TapingGame::stateOf(int fruit) const {
    return static_cast<FruitState>(fruits[static_cast<std::size_t>(fruit)]->getOpacity());
}

void Fruit_TapingGame::setState(int fruit, FruitState state) {
    fruits[static_cast<std::size_t>(fruit)]->setOpacity(static_cast<std::uint8_t>(state));
}

bool Fruit_TapingGame::canSlice(int fruit) const {
    return fruits[static_cast<std::size_t>(fruit)]->isVisible() &&
           stateOf(fruit) == FruitState::InFlight;
}

void Fruit_TapingGame::Alert_Completed_Call_Open() {
    step = Step::Result;
    awaitGesture(kit::Gesture::none());
    for (eng::Sprite* fruit : fruits) {
        fruit->stopAllActions();
        fruit->setPosition(kPutAwayAt);
    }
    dimLayer->setOpacity(kDimOpacity);
    dimLayer->setVisible(true);
    playSound("LEVEL COMPLETE SPARKLE_COMMON.mp3");
    setTouchEnabled(false);

    resultPopup->runAction(
        kit::sequence({kit::show(), kit::scaleTo(0.35, factorMin * kPopupScale), kit::wait(0.2),
                       kit::call([this] { setTouchEnabled(true); })}));
    // The sparkles go on as long as the popup is up; the hand-off inside the
    // loop happens only once.
    resultPopup->runAction(kit::forever({
        kit::wait(0.55),
        kit::call([this] { sparkle(kSparkleLowLeft); }),
        kit::wait(0.85),
        kit::call([this] {
            sparkle(kSparkleHighRight);
            sparkle(kSparkleMiddle);
        }),
        kit::wait(0.35),
        kit::call([this] {
            setTouchEnabled(true);
            sparkle(kSparkleLowRight);
        }),
        kit::wait(0.35),
        kit::call([this] { sparkle(kSparkleHighLeft); }),
        kit::wait(2.5),
        kit::call(this, &Fruit_TapingGame::Call_NextScreen),
    }));
    popupMissedLabel->setString(std::to_string(missedCount));
    popupScoreLabel->setString(std::to_string(slicedCount));
}

void Fruit_TapingGame::sparkle(Vec2 designPoint) {
    burst(stretched(designPoint), kSparkle);
}

void Fruit_TapingGame::Call_NextScreen() {
    handOff([this] {
        stopAllSounds();
        story::go(StoryStep::AfterFruitTapping);
    });
}

void Fruit_TapingGame::skip() {
    playSound("MenuOpen.mp3");
    handOff(story::next(StoryStep::AfterFruitTapping));
}

// --- touch rules -------------------------------------------------------------------

void Fruit_TapingGame::onTouchesBegan(const std::vector<eng::Touch*>& touches) {
    touchPoint = layerPointOf(touches);
    lastFinger_ = touchPoint;
    // Under the popup the buttons rest; the back key still works.
    if (step == Step::Result) return;
    if (tapBackButton(touchPoint)) return;
    if (skipButton->isVisible() && skipButton->getBoundingBox().containsPoint(touchPoint)) skip();
}

// Only a moving finger slices: everything its stroke since the last move
// crossed, so a fast swipe cannot jump over a fruit.
void Fruit_TapingGame::onTouchesMoved(const std::vector<eng::Touch*>& touches) {
    const Vec2 finger = layerPointOf(touches);
    const Vec2 from = lastFinger_.value_or(finger);
    lastFinger_ = finger;
    sliceAlong(from, finger);
}

void Fruit_TapingGame::onTouchesEnded(const std::vector<eng::Touch*>& /*touches*/) {
    lastFinger_.reset();
}

void Fruit_TapingGame::sliceAlong(Vec2 from, Vec2 to) {
    for (int i = 0; i < kFruits; ++i) {
        if (!canSlice(i)) continue;
        const eng::Sprite* fruit = fruits[static_cast<std::size_t>(i)];
        if (const auto onFruit = eng::lastPointInRect(from, to, fruit->getBoundingBox()))
            slice(i, *onFruit);
    }
}

void Fruit_TapingGame::slice(int index, Vec2 fingerOnFruit) {
    eng::Sprite* fruit = fruits[static_cast<std::size_t>(index)];
    playSound(kSliceSound);
    setState(index, FruitState::JustSliced);
    const Vec2 fruitAt = fruit->getPosition();

    ++slicedCount;
    sliceCountLabel->setString(std::to_string(slicedCount));
    if (slicedCount == sliceTarget) {
        Alert_Completed_Call_Open();
        unschedule(kLaunchKey);
        unschedule(kPatternKey);
    }

    // Its flight stops here, so it never counts as missed.
    fruit->stopAllActions();
    fruit->setRotation(0);
    fruit->runAction(kit::together({kit::sequence({kit::wait(1), eng::FadeIn::create(0.01)}),
                                    kit::sequence({kit::wait(0.2), kit::hide()})}));
    showSliceEffects(kindOf(index), fruitAt, fingerOnFruit);
}

// Blade flash, juice splash and bubbles where the fruit was; its two pieces
// fall from under the finger.
void Fruit_TapingGame::showSliceEffects(int kindIndex, Vec2 fruitAt, Vec2 fingerOnFruit) {
    const Kind& kind = kKindTable[static_cast<std::size_t>(kindIndex)];

    eng::Sprite* blade =
        addSprite(this, "FruitTapping_blade.png", {fruitAt.x, fruitAt.y - 10 * factorMin}, 0, 1010);
    blade->runAction(kit::sequence({
        kit::together({kit::scaleTo(0.15, factorMin),
                       kit::moveTo(0.15, {fruitAt.x, fruitAt.y + kind.bladeRise * factorMin})}),
        kit::wait(0.05),
        kit::hide(),
        kit::removeSelf(),
    }));

    eng::Sprite* splash = addSprite(this, kind.splash, fruitAt, 0);
    splash->setOpacity(kSplashOpacity);
    splash->runAction(kit::sequence({
        kit::wait(0.1),
        kit::together({kit::scaleTo(0.15, factorMin * 0.75f),
                       kit::moveTo(0.15, {fruitAt.x, fruitAt.y + 15 * factorMin})}),
        kit::wait(1),
        eng::FadeOut::create(0.5),
        kit::removeSelf(),
    }));

    burst(fruitAt, kind.bubbles);

    const Vec2 landing{fingerOnFruit.x, kBelowWindow * factorMin};
    const float spread = kPieceSpread * factorMin;
    const auto piece = [&](const char* file, float dx, double extraWait) {
        eng::Sprite* sprite = addSprite(this, file, {fingerOnFruit.x + dx, fingerOnFruit.y},
                                        factorMin * kPieceScale, 100);
        sprite->setVisible(false);
        sprite->runAction(kit::sequence({
            kit::wait(0.25),
            kit::show(),
            kit::wait(extraWait),
            kit::together({eng::RotateBy::create(1.6, 360), kit::moveTo(2, landing)}),
            kit::removeSelf(),
        }));
    };
    piece(kind.piece1, -spread, 0);
    piece(kind.piece2, spread, 0.15);
}
