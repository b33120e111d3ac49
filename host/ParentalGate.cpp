/*
 * Builds an overlay that runs a callback after one unbroken press of kHoldSeconds. open() attaches
 * a gate to the top scene and records it in the static opened_, while init() lays out the blocks
 * and labels and connects touches, keys and a scheduled tick. The touch handlers start and stop
 * the hold, tick() adds up its time, and setHeld() keeps the progress bar in step with that time.
 * Passing and cancelling both end in close().
 */
#include "host/ParentalGate.h"

#include <algorithm>

#include "engine/director/Director.h"
#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"
#include "engine/nodes/Scene.h"
#include "engine/render/Texture.h"
#include "engine/text/Label.h"

using eng::Rect;
using eng::Vec2;

namespace {

constexpr int kAboveEverything = 1 << 30;
constexpr const char* kFont = "LilitaOne-Regular.ttf";

// A plain rectangle: one white pixel stretched and tinted.
eng::Sprite* addBlock(eng::Node* parent, const Rect& rect, eng::Color3B color, uint8_t opacity,
                      int zOrder) {
    eng::Sprite* block = eng::Sprite::createWithTexture(
        eng::Texture::createWithImage({1, 1, {255, 255, 255, 255}}, "parental-gate-pixel"));
    // With the corner as anchor, a block grows right and up from its origin, which lets the
    // progress bar fill from the left.
    block->setAnchorPoint({0, 0});
    block->setPosition(rect.origin);
    block->setScale(rect.size.width, rect.size.height);
    block->setColor(color);
    block->setOpacity(opacity);
    parent->addChild(block, zOrder);
    return block;
}

void addText(eng::Node* parent, const std::string& text, float size, Vec2 position) {
    if (eng::Label* label = eng::Label::create(text, kFont, size)) {
        label->setPosition(position);
        parent->addChild(label, 3);
    }
}

}  // namespace

ParentalGate* ParentalGate::opened_ = nullptr;

ParentalGate* ParentalGate::open(const std::string& purpose, std::function<void()> onPassed) {
    eng::Director& director = eng::Director::instance();
    const std::size_t depth = director.getStackDepth();
    if (depth == 0) return nullptr;
    eng::Scene* top = director.getSceneAt(depth - 1);
    // The purpose and callback of this second call are dropped; the gate keeps those it was opened
    // with.
    if (opened_ && opened_->getParent() == top) return opened_;
    if (opened_) opened_->close();
    ParentalGate* gate = create(purpose, std::move(onPassed));
    if (!gate) return nullptr;
    top->addChild(gate, kAboveEverything);
    opened_ = gate;
    return gate;
}

ParentalGate::~ParentalGate() {
    // A gate can be destroyed with its scene without close() having run. The test keeps an old
    // gate that dies late from clearing the pointer to a newer one.
    if (opened_ == this) opened_ = nullptr;
}

ParentalGate* ParentalGate::create(const std::string& purpose, std::function<void()> onPassed) {
    return eng::makeAutoreleased<ParentalGate>(purpose, std::move(onPassed));
}

bool ParentalGate::init(const std::string& purpose, std::function<void()> onPassed) {
    onPassed_ = std::move(onPassed);
    const eng::Size window = eng::Director::instance().getWinSize();
    setContentSize(window);
    // All sizes follow the shorter side. A 640 by 1136 window gives a unit of 32 and a panel of
    // 384, with its corner at (128, 376); Cancel then spans y from 216 to 344, one unit below the
    // panel, so no point lies in both.
    const float unit = std::min(window.width, window.height) / 20;
    const float side = unit * 12;
    const Vec2 centre{window.width / 2, window.height / 2};

    holdArea_ = {centre.x - side / 2, centre.y - side / 2, side, side};
    cancelArea_ = {holdArea_.minX(), holdArea_.minY() - unit * 5, side, unit * 4};

    addBlock(this, {0, 0, window.width, window.height}, eng::Color3B::black(), 210, 0);
    addBlock(this, holdArea_, {70, 150, 80}, 255, 1);
    progress_ =
        addBlock(this, {holdArea_.minX(), holdArea_.minY(), side, unit}, {250, 220, 90}, 255, 2);
    // Needs progress_ to be set, because setHeld() scales that sprite; it starts the bar at zero
    // width.
    setHeld(0);
    addBlock(this, cancelArea_, {120, 120, 120}, 255, 1);
    addText(this, "Grown-ups only:\nhold the green square\nfor 3 seconds to " + purpose, unit,
            {centre.x, holdArea_.maxY() + unit * 3});
    addText(this, "hold", unit * 1.5f, centre);
    addText(this, "Cancel", unit * 1.5f, {cancelArea_.midX(), cancelArea_.midY()});

    auto* touches = eng::TouchListener::create();
    touches->swallowTouches = true;
    touches->onTouchBegan = [this](eng::Touch* touch) { return touchBegan(touch); };
    touches->onTouchMoved = [this](eng::Touch* touch) { touchMoved(touch); };
    touches->onTouchEnded = [this](eng::Touch* touch) { touchEnded(touch); };
    // A cancelled touch ends the hold but never closes the gate, even if it began on Cancel.
    touches->onTouchCancelled = [this](eng::Touch*) {
        holding_ = false;
        setHeld(0);
    };
    auto* keys = eng::KeyListener::create();
    keys->swallowKeys = true;  // the back key closes the gate, not the scene below
    keys->onKeyReleased = [this](int key) {
        if (key == eng::kKeyBack) close();
    };
    eng::EventDispatcher& events = eng::Director::instance().eventDispatcher();
    events.addListener(touches, this);
    events.addListener(keys, this);
    schedule([this](float dt) { tick(dt); }, "hold");
    return true;
}

// Every touch belongs to the gate, so nothing reaches the scene below.
bool ParentalGate::touchBegan(eng::Touch* touch) {
    const Vec2 point = convertToNodeSpace(touch->getLocation());
    cancelPressed_ = cancelArea().containsPoint(point);
    holding_ = holdArea().containsPoint(point);
    return true;
}

void ParentalGate::touchMoved(eng::Touch* touch) {
    // Sliding off the panel loses the time held so far, and sliding back does not resume it: only
    // a new touch sets holding_ again.
    if (holding_ && !holdArea().containsPoint(convertToNodeSpace(touch->getLocation()))) {
        holding_ = false;
        setHeld(0);
    }
}

void ParentalGate::touchEnded(eng::Touch* touch) {
    holding_ = false;
    setHeld(0);
    // Cancel counts only if the finger both lands and lifts on it.
    if (cancelPressed_ && cancelArea().containsPoint(convertToNodeSpace(touch->getLocation())))
        close();
}

void ParentalGate::tick(float dt) {
    if (!holding_) return;
    setHeld(held_ + dt);
    if (held_ < kHoldSeconds) return;
    holding_ = false;
    // The callback is copied and the gate closed before it runs, so opened_ no longer points here
    // and the callback can open a gate of its own.
    const std::function<void()> passed = onPassed_;
    close();
    if (passed) passed();
}

void ParentalGate::setHeld(float seconds) {
    held_ = seconds;
    // The last tick can overshoot the limit, so the share is capped at 1. With a panel 384 wide,
    // 1.5 seconds held gives a bar of 192.
    progress_->setScaleX(holdArea_.size.width * std::min(1.0f, held_ / kHoldSeconds));
}

// The gate goes at once; the object lives on to the end of the frame because
// this may run inside one of its own callbacks.
void ParentalGate::close() {
    if (opened_ == this) opened_ = nullptr;
    // This extra reference must be taken before removeFromParent(), which gives up the parent's;
    // autorelease() returns it later.
    retain();
    autorelease();
    removeFromParent();
}
