#pragma once

#include <cstdint>

#include "engine/nodes/Sprite.h"

// The scenes keep small latches in their sprites: opacity 255 means ready,
// 254 means already used (the difference cannot be seen), and a tag names a
// sprite's stage.
namespace kit {

constexpr std::uint8_t kReady = 255;
constexpr std::uint8_t kUsed = 254;

inline bool isReady(const eng::Sprite* sprite) {
    return sprite && sprite->getOpacity() == kReady;
}
inline void markUsed(eng::Sprite* sprite) {
    if (sprite) sprite->setOpacity(kUsed);
}
inline void markReady(eng::Sprite* sprite) {
    if (sprite) sprite->setOpacity(kReady);
}
inline bool hasStage(const eng::Node* node, int stage) {
    return node && node->getTag() == stage;
}

}  // namespace kit
