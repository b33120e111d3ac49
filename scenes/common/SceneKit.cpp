/*
 * Starts a scene layer in a fixed order, then serves it scaling, sounds, particle bursts and the
 * pointing hand. init() sets the scale factors before build(), because the placement helpers
 * multiply by them, and finishKit() follows because it reads the style that build() filled in.
 * Both awaitGesture forms go through publish(), which stores the gesture and tells the idle hint
 * before a given hand starts to move. Loop ids collect in loops_ from playLoop until a stop call
 * or onExit takes them out.
 */
#include "scenes/common/SceneKit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "app/InterfaceJNI.h"
#include "app/SceneManager.h"
#include "engine/actions/Compound.h"
#include "engine/actions/Instants.h"
#include "engine/actions/Intervals.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/services/AudioPlayer.h"
#include "engine/services/SettingsStore.h"
#include "scenes/common/KitActions.h"

using eng::Director;
using eng::Vec2;

namespace {
constexpr float kDesignWidth = 640;
constexpr float kDesignHeight = 1136;
// centred() shifts the canvas right by half the design width for each unit
// the window stretches wider than it scales.
constexpr float kCentringOffset = kDesignWidth / 2;
constexpr const char* kIdleHintSchedule = "idle hint";
// A round of the hand's circle, as moves between this many points.
constexpr int kRoundSteps = 12;

// The praise voices in the order the rotation plays them.
constexpr std::array<const char*, 24> kPraiseVoices = {"awesome.mp3",
                                                       "Dressup Aha.mp3",
                                                       "Dressup pall right.mp3",
                                                       "Dressup sound amzing.mp3",
                                                       "Dressup wow.mp3",
                                                       "fabulous.mp3",
                                                       "favourite one.mp3",
                                                       "impressive.mp3",
                                                       "nice.mp3",
                                                       "super.mp3",
                                                       "wow.mp3",
                                                       "excellent_01.mp3",
                                                       "Dressup Awsome.mp3",
                                                       "wonderful.mp3",
                                                       "welldone.mp3",
                                                       "thatsGreat.mp3",
                                                       "Superb.mp3",
                                                       "perfect.mp3",
                                                       "Great.mp3",
                                                       "good job.mp3",
                                                       "fantastic.mp3",
                                                       "excellent_01.mp3",
                                                       "Dressup Awsome1.mp3",
                                                       "woderful.mp3"};
}  // namespace

namespace kit {

// The window size is read once, at construction, and init() derives the factors from it once, so a
// later change of the window does not reach them.
SceneKit::SceneKit() : winSize(Director::instance().getWinSize()) {}

bool SceneKit::init() {
    if (!eng::Layer::init()) return false;
    touchListener = eng::TouchesListener::create();
    if (!touchListener) return false;
    touchListener->onTouchesBegan = [this](const auto& touches) { onTouchesBegan(touches); };
    touchListener->onTouchesMoved = [this](const auto& touches) { onTouchesMoved(touches); };
    touchListener->onTouchesEnded = [this](const auto& touches) { onTouchesEnded(touches); };
    // Registered before build() runs, so a scene can already switch its touches off with
    // setTouchEnabled while it is being built.
    Director::instance().eventDispatcher().addListener(touchListener, this);

    // A 1280 x 1704 window gives factorX 2, factorY 1.5 and so factorMin 1.5.
    factorX = winSize.width / kDesignWidth;
    factorY = winSize.height / kDesignHeight;
    factorMin = factorX < factorY ? factorX : factorY;

    if (!build()) return false;
    finishKit();
    return true;
}

void SceneKit::finishKit() {
    schedule([this](float dt) { idleHint_.update(dt); }, kIdleHintSchedule);
    // The default goes in only where build() set nothing, so the key handler below can call
    // onBackKey without testing it; calling an empty std::function would throw.
    if (!style.onBackKey) style.onBackKey = [] { SceneManager::OnGoBack(); };
    auto* keys = eng::KeyListener::create();
    keys->onKeyReleased = [this](int keyCode) {
        if (keyCode == eng::kKeyBack) style.onBackKey();
    };
    Director::instance().eventDispatcher().addListener(keys, this);
    if (style.banner == Banner::Show)
        InterfaceJNI::BannerShow_Header();
    else
        InterfaceJNI::BannerHide();
}

void SceneKit::onExit() {
    // A scene that leaves the screen takes its endless sounds with it.
    stopAllLoops();
    eng::Layer::onExit();
}

Vec2 SceneKit::stretched(Vec2 point) const {
    return {point.x * factorX, point.y * factorY};
}

Vec2 SceneKit::centred(Vec2 point) const {
    // With factorX 2 and factorMin 1.5 the offset is 0.5 * 320 = 160, so design x 320 lands on 320
    // * 1.5 + 160 = 640, the middle of a 1280 wide window. In a relatively taller window factorMin
    // equals factorX, the width already fits and no offset is needed; the spare height stays above
    // the canvas.
    const float offset = factorX > factorMin ? (factorX - factorMin) * kCentringOffset : 0.0f;
    return {point.x * factorMin + offset, point.y * factorMin};
}

// --- sound ---------------------------------------------------------------------

void SceneKit::playSound(const std::string& file) {
    Director::instance().audio().playEffect(file, false, 1.0f, 0.0f, 1.0f);
}

void SceneKit::playPraise() {
    eng::SettingsStore& settings = Director::instance().settings();
    // The turn is kept in the settings rather than in the scene, so the alternation carries on
    // from one scene to the next.
    if (settings.getInteger("loadSound") == 1) {
        settings.setInteger("loadSound", 0);
        playSound("particle.mp3");
        return;
    }
    settings.setInteger("loadSound", 1);
    const int n = settings.getInteger("RandomSound");
    // Keeps the index inside the voice table: a negative number cast to size_t would become a huge
    // index.
    if (n < 0 || n >= static_cast<int>(kPraiseVoices.size())) return;
    playSound(kPraiseVoices[static_cast<std::size_t>(n)]);
    // Wraps round after the last voice: 23 plays the final entry and stores (23 + 1) % 24 = 0.
    settings.setInteger("RandomSound", (n + 1) % static_cast<int>(kPraiseVoices.size()));
}

unsigned SceneKit::playLoop(const std::string& file) {
    const unsigned id = Director::instance().audio().playEffect(file, true, 1.0f, 0.0f, 1.0f);
    // Zero means that nothing started, which RubLoop relies on too, so it is not listed.
    if (id != 0) loops_.push_back(id);
    return id;
}

void SceneKit::stopLoop(unsigned id) {
    const auto it = std::find(loops_.begin(), loops_.end(), id);
    // stopAllLoops and stopAllSounds empty the list, so a caller that still holds an old id can
    // stop it again without effect.
    if (it == loops_.end()) return;
    loops_.erase(it);
    Director::instance().audio().stopEffect(id);
}

void SceneKit::stopAllLoops() {
    for (const unsigned id : loops_) Director::instance().audio().stopEffect(id);
    loops_.clear();
}

void SceneKit::stopAllSounds() {
    Director::instance().audio().stopAllEffects();
    loops_.clear();
}

// --- particles -----------------------------------------------------------------

void SceneKit::burst(Vec2 point, const std::string& file) {
    // When the particle file cannot be loaded, lastParticle becomes null rather than keeping the
    // previous burst.
    lastParticle = burst(this, point, file, style.particle);
}

void SceneKit::smoke(Vec2 point, const std::string& file) {
    // Without a smokeParent nothing is made and lastParticle stays as it was.
    if (style.smokeParent) lastParticle = burst(style.smokeParent, point, file, style.smoke);
}

eng::ParticleSystem* SceneKit::burst(eng::Node* parent, Vec2 point, const std::string& file,
                                     const BurstStyle& how) {
    eng::ParticleSystem* particles = eng::ParticleSystem::create(file);
    if (!particles) return nullptr;
    particles->setVisible(true);
    parent->addChild(particles, how.zOrder);
    particles->setPosition(point);
    particles->setScale(how.scaleByFactorMin ? factorMin : 1.0f);
    // The burst lets go of lastParticle as it takes itself away, so the
    // pointer never outlives it.
    particles->runAction(kit::sequence({kit::wait(how.lifetime), kit::call([this, particles] {
                                            // Bursts can overlap: if a newer one has taken
                                            // lastParticle over meanwhile, the older one must
                                            // leave it alone.
                                            if (lastParticle == particles) lastParticle = nullptr;
                                        }),
                                        kit::removeSelf()}));
    return particles;
}

// --- touches -------------------------------------------------------------------

void SceneKit::setTouchEnabled(bool enabled) {
    if (touchListener) touchListener->setEnabled(enabled);
}

bool SceneKit::touchEnabled() const {
    return touchListener && touchListener->isEnabled();
}

Vec2 SceneKit::layerPointOf(const std::vector<eng::Touch*>& touches) const {
    // The list must not be empty, as front() needs an element. The view point is first turned into
    // GL coordinates, which convertToNodeSpace expects.
    const Vec2 gl = Director::instance().convertToGL(touches.front()->getLocationInView());
    return convertToNodeSpace(gl);
}

bool SceneKit::tapBackButton(Vec2 layerPoint) {
    // The bounding box is in the coordinates of the button's parent, which is this layer, so the
    // point has to be a layer point and not a window point.
    if (!backButton || !backButton->isVisible() ||
        !backButton->getBoundingBox().containsPoint(layerPoint))
        return false;
    goBack();
    return true;
}

void SceneKit::goBack() {
    playSound("MenuOpen.mp3");
    SceneManager::OnGoBack();
}

// --- the story's next gesture --------------------------------------------------

void SceneKit::awaitGesture(const Gesture& gesture) {
    publish(gesture, nullptr, {});
}

void SceneKit::awaitGesture(const Gesture& gesture, eng::Node* hand, const HandMove& move) {
    publish(gesture, hand, move);
    moveHand(hand, move);
    if (hand && gesture.kind != Gesture::Kind::None) reportHint(gesture.kind, false);
}

void SceneKit::publish(const Gesture& gesture, eng::Node* hand, const HandMove& move) {
    gesture_ = gesture;
    ++gestureSerial_;
    idleHint_.published(hand, move);
}

void SceneKit::handOff(const std::function<void()>& next) {
    if (handedOff_) return;
    // Set before next() runs, so a hand-off that is asked for again from inside next() returns at
    // once.
    handedOff_ = true;
    awaitGesture(Gesture::none());
    next();
}

// Stops both the story's move and the idle hint's, since two position actions on one hand would
// pull against each other. The hand is put at `from` first because the cycle begins by travelling
// towards `to` from wherever the hand stands.
void SceneKit::moveHand(eng::Node* hand, const HandMove& move) {
    if (!hand) return;
    hand->stopActionByTag(kHandMoveKey);
    hand->stopActionByTag(kIdleHintKey);
    hand->setPosition(move.from);
    hand->runAction(keyed(kHandMoveKey, handCycle(hand, move)));
}

void SceneKit::hideHand(eng::Node* hand) {
    if (!hand) return;
    hand->stopActionByTag(kHandMoveKey);
    hand->stopActionByTag(kIdleHintKey);
    hand->setVisible(false);
}

eng::Action* SceneKit::handCycle(eng::Node* hand, const HandMove& move) {
    switch (move.style) {
        case HandMove::Style::Bob:
            // Each round ends back at `from`, so the next one starts without a jump. One round
            // takes twice move.seconds, once for each way.
            return forever(
                {show(), moveTo(move.seconds, move.to), moveTo(move.seconds, move.from)});
        case HandMove::Style::Glide:
            // The hand is hidden before it jumps back to `from`, so only the forward stroke is
            // seen; the show() that opens the next round brings it back.
            return forever({show(), moveTo(move.seconds, move.to), hide(),
                            call([hand, from = move.from] { hand->setPosition(from); })});
        case HandMove::Style::Round: {
            // Here `to` is the centre of the circle and `from` a point on its rim, so their
            // difference is the radius to be turned.
            const Vec2 radius = move.from - move.to;
            std::vector<eng::Action*> round{show()};
            // Starts at 1 because the hand already stands on point 0. With a radius of (100, 0),
            // step 3 turns it by a quarter to (0, 100) and step 12 brings it back to `from`,
            // closing the circle. A whole round takes move.seconds.
            for (int i = 1; i <= kRoundSteps; ++i) {
                const float angle = 2 * std::numbers::pi_v<float> * static_cast<float>(i) /
                                    static_cast<float>(kRoundSteps);
                const Vec2 turned{radius.x * std::cos(angle) - radius.y * std::sin(angle),
                                  radius.x * std::sin(angle) + radius.y * std::cos(angle)};
                round.push_back(moveTo(move.seconds / kRoundSteps, move.to + turned));
            }
            return eng::RepeatForever::create(sequence(round));
        }
    }
    // Reached only when the style holds none of the three values above.
    return nullptr;
}

// --- building blocks -----------------------------------------------------------

eng::Sprite* SceneKit::addSprite(eng::Node* parent, const std::string& file, Vec2 position,
                                 float scale, int zOrder) {
    eng::Sprite* sprite = eng::Sprite::create(file);
    if (!sprite) return nullptr;
    sprite->setPosition(position);
    sprite->setScale(scale);
    parent->addChild(sprite, zOrder);
    return sprite;
}

eng::Sprite* SceneKit::addFullScreen(const std::string& file, int zOrder) {
    eng::Sprite* sprite = addSprite(this, file, {winSize.width / 2, winSize.height / 2}, 1, zOrder);
    // Replaces the uniform scale of 1 given to addSprite, which takes a single number, with one
    // for each axis.
    if (sprite) sprite->setScale(factorX, factorY);
    return sprite;
}

eng::Sprite* SceneKit::addBannerPlaceholder() {
    // Design point (320, 1086) is centred across the canvas and 50 units below its top edge at
    // 1136.
    eng::Sprite* banner = addSprite(this, "BannerAds.png", stretched({320, 1086}), 1, 100);
    if (banner) banner->setScale(factorX, factorY);
    return banner;
}

eng::Sprite* SceneKit::addBackButton(Vec2 designPoint, int zOrder) {
    // A picture that cannot be made leaves backButton null, and tapBackButton then answers false.
    backButton = addSprite(this, "bt_EXT.png", stretched(designPoint), factorMin, zOrder);
    return backButton;
}

}  // namespace kit
