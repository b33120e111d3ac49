/*
 * Collects dots and draws each as a tinted quad of one generated disc texture. The disc is built
 * once in init; drawDot only stores the dot, so dots are drawn again each frame until clear.
 */
#include "engine/nodes/DrawNode.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace eng {
namespace {

constexpr int kDiscSize = 64;

// White, with alpha falling from 1 to 0 over the outermost texel so that
// dots have smooth edges at any scale.
Image discImage() {
    Image image{kDiscSize, kDiscSize, {}};
    image.rgba.reserve(kDiscSize * kDiscSize * 4);
    const float radius = kDiscSize / 2.0f;
    for (int y = 0; y < kDiscSize; ++y) {
        for (int x = 0; x < kDiscSize; ++x) {
            // Measured from the texel's centre. Texel (63, 31) lies about 31.504 from the middle,
            // so its coverage is 0.496 and its alpha 126; a corner lies about 44.5 away and gets
            // 0.
            const float distance = std::hypot(x + 0.5f - radius, y + 0.5f - radius);
            const float coverage = std::clamp(radius - distance, 0.0f, 1.0f);
            image.rgba.insert(image.rgba.end(),
                              {255, 255, 255, static_cast<uint8_t>(std::lround(coverage * 255))});
        }
    }
    return image;
}

uint8_t toByte(float channel) {
    // Clamping comes first, as a channel of 1.5 would otherwise overflow the byte; 0.5 becomes
    // 128.
    return static_cast<uint8_t>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255));
}

}  // namespace

DrawNode* DrawNode::create() {
    return makeAutoreleased<DrawNode>();
}

bool DrawNode::init() {
    disc_ = Texture::createWithImage(discImage(), "draw-node-disc");
    return disc_.get() != nullptr;
}

void DrawNode::drawDot(Vec2 centre, float radius, Color4F colour) {
    dots_.push_back(
        {centre, radius, {toByte(colour.r), toByte(colour.g), toByte(colour.b), toByte(colour.a)}});
}

void DrawNode::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    if (dots_.empty() || getOpacity() == 0) return;
    QuadCommand quad;
    quad.texture = disc_.get();
    // Corners run bottom left, bottom right, top left, top right; v is 1 at the bottom because
    // texture rows start at the top.
    quad.uv[0] = {0, 1};
    quad.uv[1] = {1, 1};
    quad.uv[2] = {0, 0};
    quad.uv[3] = {1, 0};
    for (const Dot& dot : dots_) {
        const float left = dot.centre.x - dot.radius, right = dot.centre.x + dot.radius;
        const float bottom = dot.centre.y - dot.radius, top = dot.centre.y + dot.radius;
        quad.corners[0] = nodeToWorld.apply({left, bottom});
        quad.corners[1] = nodeToWorld.apply({right, bottom});
        quad.corners[2] = nodeToWorld.apply({left, top});
        quad.corners[3] = nodeToWorld.apply({right, top});
        quad.color = dot.colour;
        // Integer product, rounded down: alpha 128 at opacity 128 gives 16384 / 255 = 64.
        quad.color.a = static_cast<uint8_t>(dot.colour.a * getOpacity() / 255);
        renderer.submitQuad(quad);
    }
}

}  // namespace eng
