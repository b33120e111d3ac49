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

// Where the blending leaves what clear pixels cover as it was, only the
// picture's visible box is drawn, and a picture clear all over not at all.
// Big pictures are often mostly clear (frames, overlays the size of the
// screen), and every pixel drawn costs.
void Sprite::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    if (!texture_ || getOpacity() == 0) return;
    const float width = static_cast<float>(texture_->width());
    const float height = static_cast<float>(texture_->height());
    PixelBox box{0, 0, texture_->width(), texture_->height()};
    if (blend_.keepsWhatClearPixelsCover()) box = texture_->visibleBox();
    if (box.empty() || width <= 0 || height <= 0) return;
    // The box in texture coordinates (v = 0 at the top row) ...
    const float u0 = static_cast<float>(box.left) / width;
    const float u1 = static_cast<float>(box.right) / width;
    const float v0 = static_cast<float>(box.top) / height;
    const float v1 = static_cast<float>(box.bottom) / height;
    // ... and where it lies in the sprite, which shows the picture mirrored
    // when flipped.
    const Size size = getContentSize();
    const float left = flippedX_ ? 1 - u1 : u0;
    const float right = flippedX_ ? 1 - u0 : u1;
    const float bottom = flippedY_ ? v0 : 1 - v1;
    const float top = flippedY_ ? v1 : 1 - v0;
    QuadCommand quad;
    quad.texture = texture_.get();
    quad.corners[0] = nodeToWorld.apply({left * size.width, bottom * size.height});
    quad.corners[1] = nodeToWorld.apply({right * size.width, bottom * size.height});
    quad.corners[2] = nodeToWorld.apply({left * size.width, top * size.height});
    quad.corners[3] = nodeToWorld.apply({right * size.width, top * size.height});
    const float uLeft = flippedX_ ? u1 : u0;
    const float uRight = flippedX_ ? u0 : u1;
    const float vBottom = flippedY_ ? v0 : v1;
    const float vTop = flippedY_ ? v1 : v0;
    quad.uv[0] = {uLeft, vBottom};
    quad.uv[1] = {uRight, vBottom};
    quad.uv[2] = {uLeft, vTop};
    quad.uv[3] = {uRight, vTop};
    const Color3B c = getColor();
    quad.color = {c.r, c.g, c.b, getOpacity()};
    quad.blend = blend_;
    renderer.submitQuad(quad);
}

}  // namespace eng
