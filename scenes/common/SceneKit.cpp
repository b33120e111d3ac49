#include "scenes/common/SceneKit.h"

#include <array>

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

using eng::Director;
using eng::Vec2;

namespace {
constexpr float kDesignWidth = 640;
constexpr float kDesignHeight = 1136;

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

SceneKit::SceneKit() : winSize(Director::instance().getWinSize()) {}

bool SceneKit::initKit() {
    if (!eng::Layer::init()) return false;
    touchListener = eng::TouchesListener::create();
    if (!touchListener) return false;
    touchListener->onTouchesBegan = [this](const auto& touches) { onTouchesBegan(touches); };
    touchListener->onTouchesMoved = [this](const auto& touches) { onTouchesMoved(touches); };
    touchListener->onTouchesEnded = [this](const auto& touches) { onTouchesEnded(touches); };
    Director::instance().eventDispatcher().addListener(touchListener, this);

    factorX = winSize.width / kDesignWidth;
    factorY = winSize.height / kDesignHeight;
    factorMin = factorX < factorY ? factorX : factorY;
    return true;
}

void SceneKit::finishKit(Banner banner, std::function<void()> onBackKey) {
    onBackKey_ = onBackKey ? std::move(onBackKey) : [] { SceneManager::OnGoBack(); };
    auto* keys = eng::KeyListener::create();
    keys->onKeyReleased = [this](int keyCode) {
        if (keyCode == eng::kKeyBack) onBackKey_();
    };
    Director::instance().eventDispatcher().addListener(keys, this);
    if (banner == Banner::Show)
        InterfaceJNI::BannerShow_Header();
    else
        InterfaceJNI::BannerHide();
}

Vec2 SceneKit::GetPositionMin(Vec2 point) const {
    return {point.x * factorX, point.y * factorY};
}

Vec2 SceneKit::GetPositionMin_1(Vec2 point) const {
    const float offset = factorX > factorMin ? (factorX - factorMin) * style.offsetK : 0.0f;
    return {point.x * factorMin + offset, point.y * factorMin};
}

void SceneKit::CallSound(const std::string& file) {
    Director::instance().audio().playEffect(file, false, 1.0f, 0.0f, 1.0f);
}

void SceneKit::RandomSound() {
    eng::SettingsStore& settings = Director::instance().settings();
    if (settings.getInteger("loadSound") == 1) {
        settings.setInteger("loadSound", 0);
        CallSound("particle.mp3");
        return;
    }
    settings.setInteger("loadSound", 1);
    const int n = settings.getInteger("RandomSound");
    if (n < 0 || n >= static_cast<int>(kPraiseVoices.size())) return;
    CallSound(kPraiseVoices[static_cast<std::size_t>(n)]);
    settings.setInteger("RandomSound", (n + 1) % static_cast<int>(kPraiseVoices.size()));
}

void SceneKit::CallPartical(Vec2 point, const std::string& file) {
    lastParticle = burst(this, point, file, style.particle);
}

void SceneKit::CallParticalSmock(Vec2 point, const std::string& file) {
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
    particles->runAction(
        eng::Sequence::create({eng::DelayTime::create(how.lifetime), eng::RemoveSelf::create()}));
    return particles;
}

void SceneKit::TouchEnable(bool enabled) {
    if (touchListener) touchListener->setEnabled(enabled);
}

Vec2 SceneKit::layerPointOf(const std::vector<eng::Touch*>& touches) const {
    const Vec2 gl = Director::instance().convertToGL(touches.front()->getLocationInView());
    return convertToNodeSpace(gl);
}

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
    if (sprite) sprite->setScale(factorX, factorY);
    return sprite;
}

eng::Sprite* SceneKit::addBannerPlaceholder() {
    eng::Sprite* banner = addSprite(this, "BannerAds.png", GetPositionMin({320, 1086}), 1, 100);
    if (banner) banner->setScale(factorX, factorY);
    return banner;
}

eng::Sprite* SceneKit::addBackButton(Vec2 designPoint, int zOrder) {
    return addSprite(this, "bt_EXT.png", GetPositionMin(designPoint), factorMin, zOrder);
}

void SceneKit::goBack() {
    CallSound("MenuOpen.mp3");
    SceneManager::OnGoBack();
}

void SceneKit::bobBetween(eng::Node* node, Vec2 a, Vec2 b, double seconds) {
    node->stopAllActions();
    node->setPosition(a);
    node->runAction(eng::RepeatForever::create(eng::Sequence::create(
        {eng::Show::create(), eng::MoveTo::create(seconds, b), eng::MoveTo::create(seconds, a)})));
}
