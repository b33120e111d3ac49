#include "engine/nodes/Sprite.h"

#include "engine/director/Director.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"

namespace eng {

Sprite* Sprite::create(const std::string& file) {
    return makeAutoreleased<Sprite>(file);
}
Sprite* Sprite::createWithTexture(Texture* texture) {
    return makeAutoreleased<Sprite>(texture);
}
Sprite* Sprite::create() {
    return makeAutoreleased<Sprite>();
}

bool Sprite::init() {
    setAnchorPoint({0.5f, 0.5f});
    return true;
}

bool Sprite::init(const std::string& file) {
    init();
    setTexture(file);
    return true;
}

bool Sprite::init(Texture* texture) {
    init();
    setTexture(texture);
    return true;
}

void Sprite::setTexture(Texture* texture) {
    texture_ = texture;
    fromFile_ = false;
    released_ = false;
    setContentSize(texture ? texture->pixelSize() : Size{});
}

void Sprite::setTexture(const std::string& file) {
    Texture* texture = Director::instance().textureCache().get(file);
    // A missing picture (the cache has warned) draws nothing but keeps the
    // sprite's size, so what was laid out around it stays in place.
    if (!texture) {
        texture_ = nullptr;
        fileName_ = file;
        fromFile_ = false;
        released_ = false;
        return;
    }
    setTexture(texture);
    fileName_ = file;
    fromFile_ = true;
}

void Sprite::onEnter() {
    if (released_) {
        // Same picture, same size: only the pixels come back.
        texture_ = Director::instance().textureCache().get(fileName_);
        released_ = false;
    }
    Node::onEnter();
}

void Sprite::onExit() {
    Node::onExit();
    if (fromFile_ && texture_) {
        texture_.reset();
        released_ = true;
    }
}

void Sprite::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    if (!texture_ || getOpacity() == 0) return;
    const Size size = getContentSize();
    QuadCommand quad;
    quad.texture = texture_.get();
    quad.corners[0] = nodeToWorld.apply({0, 0});
    quad.corners[1] = nodeToWorld.apply({size.width, 0});
    quad.corners[2] = nodeToWorld.apply({0, size.height});
    quad.corners[3] = nodeToWorld.apply({size.width, size.height});
    const float left = flippedX_ ? 1.0f : 0.0f;
    const float right = 1.0f - left;
    const float bottom = flippedY_ ? 0.0f : 1.0f;
    const float top = 1.0f - bottom;
    quad.uv[0] = {left, bottom};
    quad.uv[1] = {right, bottom};
    quad.uv[2] = {left, top};
    quad.uv[3] = {right, top};
    const Color3B c = getColor();
    quad.color = {c.r, c.g, c.b, getOpacity()};
    quad.blend = blend_;
    renderer.submitQuad(quad);
}

}  // namespace eng
