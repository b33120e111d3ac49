#pragma once

#include <cstddef>

#include "engine/base/Ref.h"
#include "engine/render/RenderTexture.h"

namespace eng {

class DrawNode;

// A render texture a brush paints into. Every line of dots is baked into the
// picture the moment it is painted, so showing the painting costs one quad a
// frame however long the painting goes on. A mask node limits where paint
// lands: only over its pixels with alpha above the threshold, taken where the
// mask is on screen at the time of painting. Points are in this node's
// coordinates, which are the picture's pixels.
class PaintCanvas : public RenderTexture {
public:
    static PaintCanvas* create(int width, int height);
    using RenderTexture::init;
    bool init(int width, int height);

    // Paint lands only where `mask` (drawn with its own on-screen transform)
    // has alpha above `alphaThreshold`; a hidden mask takes all paint away.
    // Null: paint lands anywhere on the canvas.
    void setMask(Node* mask, float alphaThreshold);
    Node* getMask() const { return mask_.get(); }

    // Round dots of `radius` one pixel apart, from `from` towards `to`: the
    // first at `from`, none at `to` itself, none at all when the two meet.
    void paintLine(Vec2 from, Vec2 to, float radius, Color4F colour);
    // Takes every bit of paint away.
    void wipe();

    // Dots laid since the last wipe, before the mask took its share.
    std::size_t dotsPainted() const { return dotsPainted_; }

private:
    class MaskedDots;
    RefPtr<MaskedDots> brush_;
    RefPtr<Node> mask_;
    std::size_t dotsPainted_ = 0;
};

}  // namespace eng
