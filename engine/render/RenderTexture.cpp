/*
 * Lets nodes be drawn into a texture through a renderer's offscreen target and shows the result
 * through a child sprite. Drawing goes begin, draw, end; between them drawing_ is set and the
 * renderer's current target is this one. The target is made late, by target(), and can be missing
 * under a renderer that has none, so each use checks it first. Leaving the scene stows the target,
 * and entering it or calling target() brings it back.
 */
#include "engine/render/RenderTexture.h"

#include <filesystem>

#include "engine/base/Files.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/PngCodec.h"

namespace eng {

RenderTexture* RenderTexture::create(int width, int height) {
    return makeAutoreleased<RenderTexture>(width, height);
}

bool RenderTexture::init(int width, int height) {
    if (width <= 0 || height <= 0) return false;
    width_ = width;
    height_ = height;
    // No pixels: the renderer gives the texture its storage.
    texture_ = Texture::createWithImage(Image{width, height, {}}, "render-texture");
    if (!texture_) return false;
    sprite_ = Sprite::createWithTexture(texture_.get());
    // Offscreen rows run bottom-up.
    sprite_->setFlippedY(true);
    sprite_->setAnchorPoint({0, 0});
    addChild(sprite_);
    setContentSize(texture_->pixelSize());
    setAnchorPoint({0.5f, 0.5f});
    return true;
}

// Made on first use, so a render texture built before the GL renderer was
// installed still works once it is.
RenderTarget* RenderTexture::target() {
    if (!target_) target_ = Director::instance().renderer().createTarget(*texture_);
    // Reading, clearing or drawing can happen while the node is off screen and its target stowed,
    // so the pixels are brought back on each call.
    if (target_) target_->unstow();
    return target_.get();
}

// Shown before anything was drawn into it, the picture is made (clear) so
// that its storage is not shown as it came.
void RenderTexture::visitChildren(Renderer& renderer, const AffineTransform& nodeToWorld) {
    if (!target_) target();
    Node::visitChildren(renderer, nodeToWorld);
}

void RenderTexture::onEnter() {
    if (target_) target_->unstow();
    Node::onEnter();
}

void RenderTexture::onExit() {
    Node::onExit();
    // A target being drawn into must keep its memory, so a node leaving the scene between begin
    // and end is not stowed.
    if (target_ && !drawing_) target_->stow();
}

void RenderTexture::begin() {
    if (drawing_) {
        log::warn("RenderTexture::begin while already drawing into it");
        return;
    }
    drawing_ = true;
    Renderer& renderer = Director::instance().renderer();
    if (RenderTarget* t = target()) {
        renderer.beginTarget(*t);
        // setColorMask() outside begin and end only stores the mask, so it is handed to the
        // renderer here, once the target is current.
        renderer.setColorMask(colorMask_[0], colorMask_[1], colorMask_[2], colorMask_[3]);
    }
}

void RenderTexture::draw(Node* node) {
    if (!node) return;
    if (!drawing_) {
        log::warn("RenderTexture::draw outside begin / end");
        return;
    }
    if (!target_) return;
    const Node* parent = node->getParent();
    // The parent's world transform places the node where it stands in its own tree: under an
    // unscaled parent at (100, 50), a child at (10, 0) lands on pixel (110, 50).
    node->visit(Director::instance().renderer(),
                parent ? parent->nodeToWorldTransform() : AffineTransform::identity());
}

void RenderTexture::end() {
    if (!drawing_) return;
    drawing_ = false;
    if (target_) Director::instance().renderer().endTarget();
}

void RenderTexture::clear(Color4F colour) {
    // A target starts transparent: clearing one not made yet to that is
    // needless, and making it waits for the first drawing (or showing).
    if (!target_ && colour.r == 0 && colour.g == 0 && colour.b == 0 && colour.a == 0) return;
    Renderer& renderer = Director::instance().renderer();
    RenderTarget* t = target();
    if (!t) return;
    // Between begin and end the target is current already; otherwise the fill needs its own
    // beginTarget and endTarget pair.
    if (drawing_) {
        renderer.clear(colour);
        return;
    }
    renderer.beginTarget(*t);
    renderer.clear(colour);
    renderer.endTarget();
}

void RenderTexture::setColorMask(bool r, bool g, bool b, bool a) {
    colorMask_ = {r, g, b, a};
    if (drawing_ && target_) Director::instance().renderer().setColorMask(r, g, b, a);
}

Image RenderTexture::readPixels() {
    Image image;
    if (RenderTarget* t = target()) image = Director::instance().renderer().readTarget(*t);
    // With no target or nothing read, callers still get a full-size transparent picture: 100 by 50
    // gives 20000 zero bytes.
    if (image.empty()) {
        image.width = width_;
        image.height = height_;
        image.rgba.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4,
                          0);
    }
    return image;
}

bool RenderTexture::saveToFile(const std::string& fileName, const std::string& folder) {
    const std::string path = (std::filesystem::path(folder) / fileName).string();
    if (files::ensureDirectory(folder) && encodePng(readPixels(), path)) return true;
    log::warn("cannot save the picture \"" + path + "\"");
    return false;
}

void RenderTexture::saveToFileInBackground(const std::string& fileName, const std::string& folder) {
    std::string path = (std::filesystem::path(folder) / fileName).string();
    // The job owns its pixels and paths and holds no pointer to this node, which may be drawn into
    // again or destroyed before the file is written.
    files::writeInBackground([image = readPixels(), folder, path = std::move(path)] {
        if (!files::ensureDirectory(folder) || !encodePng(image, path))
            log::warn("cannot save the picture \"" + path + "\"");
    });
}

}  // namespace eng
