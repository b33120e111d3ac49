#pragma once

#include "engine/nodes/Sprite.h"
#include "scenes/common/KitActions.h"

// The back button's picture mirrored, so its arrow points on: hidden until a
// scene is done, then it pulses until the child taps it.
namespace kit {

inline eng::Sprite* addNextButton(eng::Node* parent, eng::Vec2 position, float scale, int zOrder) {
    eng::Sprite* button = eng::Sprite::create("bt_EXT.png");
    if (!button) return nullptr;
    button->setFlippedX(true);
    button->setPosition(position);
    button->setScale(scale);
    button->setVisible(false);
    parent->addChild(button, zOrder);
    return button;
}

// Shows it, breathing between 0.9 and 1 times `scale`, half a second each way.
inline void showNextButton(eng::Sprite* button, float scale) {
    if (!button) return;
    button->setVisible(true);
    button->runAction(kit::forever({kit::scaleTo(0.5, scale * 0.9f), kit::scaleTo(0.5, scale)}));
}

// A touch that began on it while it shows.
inline bool hitNextButton(const eng::Sprite* button, eng::Vec2 parentPoint) {
    return button && button->isVisible() && button->getBoundingBox().containsPoint(parentPoint);
}

}  // namespace kit
