#pragma once

#include <cstdint>

#include "engine/nodes/ClippingNode.h"
#include "engine/nodes/DrawNode.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Texture.h"

namespace gltest {

// A picture of `width` x `height` whose colour runs across it and whose
// alpha is `alpha` everywhere, or, with alpha 0, a transparent ring around
// an opaque middle.
inline eng::Texture* gradientTexture(int width, int height, uint8_t alpha, int seed) {
    eng::Image image{width, height, {}};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const bool inside =
                x > width / 4 && x < width * 3 / 4 && y > height / 4 && y < height * 3 / 4;
            const uint8_t a = alpha != 0 ? alpha : (inside ? 255 : 0);
            image.rgba.insert(image.rgba.end(),
                              {static_cast<uint8_t>(x * 255 / width + seed * 37),
                               static_cast<uint8_t>(y * 255 / height),
                               static_cast<uint8_t>((x + y + seed * 53) % 256), a});
        }
    return eng::Texture::createWithImage(std::move(image));
}

// Every way the game draws a quad, on top of each other in a 240 x 320
// frame: opaque and translucent pictures, faded, rotated and scaled ones,
// additive and hole-cutting blends, opaque and faded dots, and a clipping node whose
// stencil has transparent parts.
inline void addMixedScene(eng::Scene& scene) {
    using eng::BlendFunc;
    const auto add = [&scene](eng::Texture* texture, eng::Vec2 at, int z) {
        eng::Sprite* sprite = eng::Sprite::createWithTexture(texture);
        sprite->setPosition(at);
        scene.addChild(sprite, z);
        return sprite;
    };
    add(gradientTexture(240, 320, 255, 0), {120, 160}, 0);
    add(gradientTexture(90, 60, 128, 1), {60, 250}, 1);
    add(gradientTexture(80, 80, 255, 2), {170, 250}, 2)->setOpacity(100);
    eng::Sprite* turned = add(gradientTexture(70, 50, 255, 3), {70, 150}, 3);
    turned->setRotation(33);
    turned->setScale(1.37f);
    add(gradientTexture(60, 60, 255, 4), {180, 150}, 4)->setBlendFunc(BlendFunc::additive());
    add(gradientTexture(50, 50, 0, 5), {200, 60}, 5)->setBlendFunc(BlendFunc::holeCutting());
    eng::DrawNode* dots = eng::DrawNode::create();
    dots->drawDot({40, 40}, 18, {0.8f, 0.2f, 0.4f, 1});
    dots->drawDot({30, 90}, 12, {0.1f, 0.9f, 0.4f, 0.5f});
    scene.addChild(dots, 6);

    eng::ClippingNode* clip =
        eng::ClippingNode::create(eng::Sprite::createWithTexture(gradientTexture(100, 100, 0, 6)));
    clip->setAlphaThreshold(0.5f);
    clip->setPosition({110, 70});
    clip->addChild(eng::Sprite::createWithTexture(gradientTexture(120, 120, 200, 7)));
    scene.addChild(clip, 7);
}

}  // namespace gltest
