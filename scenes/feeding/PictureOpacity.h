#pragma once

#include "engine/base/AffineTransform.h"
#include "engine/base/Ref.h"
#include "engine/base/Types.h"

namespace eng {
class Sprite;
class Texture;
}  // namespace eng

namespace feeding {

// A sprite's picture read where it lies on the window now: its opacity at a
// window point. Pixels a renderer let go of once it had them on the GPU come
// back from the picture's file for as long as this lives.
class PictureOpacity {
public:
    explicit PictureOpacity(const eng::Sprite& sprite);
    ~PictureOpacity();
    PictureOpacity(const PictureOpacity&) = delete;
    PictureOpacity& operator=(const PictureOpacity&) = delete;

    // 0 (clear) to 1 (solid) at a window point; 0 off the picture.
    float at(eng::Vec2 window) const;
    // The picture's box on the window.
    const eng::Rect& box() const { return box_; }

private:
    eng::RefPtr<eng::Texture> texture_;
    bool broughtBack_ = false;
    eng::AffineTransform windowToPixel_;
    float opacity_ = 1;
    eng::Rect box_;
};

}  // namespace feeding
