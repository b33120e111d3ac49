/*
 * Maps window points back to a sprite's texture pixels and reads their alpha. The constructor
 * fixes the box, opacity and mapping, so later moves of the sprite are not followed.
 */
#include "scenes/feeding/PictureOpacity.h"

#include <cmath>
#include <cstddef>

#include "engine/nodes/Sprite.h"
#include "engine/render/Texture.h"

namespace feeding {

namespace {
constexpr float kOpaque = 255;
// RGBA pixels: the alpha is the fourth byte.
constexpr std::size_t kChannels = 4;
constexpr std::size_t kAlpha = 3;
}  // namespace

PictureOpacity::PictureOpacity(const eng::Sprite& sprite)
    : texture_(sprite.getTexture()), opacity_(sprite.getOpacity() / kOpaque) {
    const eng::Size size = sprite.getContentSize();
    box_ = sprite.nodeToWorldTransform().applyToRect({0, 0, size.width, size.height});
    if (!texture_) return;
    // Must be asked before restoring: the destructor drops only pixels that were absent until now.
    broughtBack_ = !texture_->hasPixels() && texture_->comesFromFile();
    texture_->restorePixels();
    // The sprite's points to picture pixels: rows from the top, mirrored as drawn.
    eng::AffineTransform nodeToPixel;
    if (sprite.isFlippedX()) {
        nodeToPixel.a = -1;
        nodeToPixel.tx = size.width;
    }
    // Picture rows run downwards, so an unflipped sprite needs the turn: at height 100, y 30
    // becomes row 70.
    if (!sprite.isFlippedY()) {
        nodeToPixel.d = -1;
        nodeToPixel.ty = size.height;
    }
    windowToPixel_ = nodeToPixel * sprite.worldToNodeTransform();
}

PictureOpacity::~PictureOpacity() {
    if (broughtBack_) texture_->dropPixels();
}

float PictureOpacity::at(eng::Vec2 window) const {
    if (!texture_ || !texture_->hasPixels()) return 0;
    const eng::Vec2 pixel = windowToPixel_.apply(window);
    // A plain cast would turn -0.5 into 0, a pixel on the picture; floor gives -1, which is
    // rejected below.
    const int x = static_cast<int>(std::floor(pixel.x));
    const int y = static_cast<int>(std::floor(pixel.y));
    if (x < 0 || y < 0 || x >= texture_->width() || y >= texture_->height()) return 0;
    const auto index = static_cast<std::size_t>(y * texture_->width() + x);
    // Alpha 51 on a half-opaque sprite gives 0.2 * 0.5 = 0.1.
    return texture_->image().rgba[index * kChannels + kAlpha] / kOpaque * opacity_;
}

}  // namespace feeding
