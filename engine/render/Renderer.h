#pragma once

#include <cstddef>
#include <memory>

#include "engine/base/AffineTransform.h"
#include "engine/base/Types.h"
#include "engine/render/Texture.h"

namespace eng {

// One textured quad in world (window pixel) coordinates, corners in the order
// bottom-left, bottom-right, top-left, top-right.
struct QuadCommand {
    Texture* texture = nullptr;  // none: a plain quad of `color`
    Vec2 corners[4];
    Vec2 uv[4];  // texture coordinates, v = 0 at the top row of the picture
    Color4B color;
    BlendFunc blend;
};

// An offscreen surface a renderer made; only that renderer knows what it is.
class RenderTarget {
public:
    virtual ~RenderTarget() = default;
    // While nobody shows the target, its pixels may wait packed small and
    // its graphics memory be given back; unstow() brings the same pixels
    // back before the target is shown or used again.
    virtual void stow() {}
    virtual void unstow() {}
};

// Where a frame's drawing goes. The director hands every visible node to a
// renderer each frame; logic tests use the null renderer, the window a GL one.
class Renderer {
public:
    virtual ~Renderer() = default;
    virtual void beginFrame(Size windowSize) = 0;
    virtual void submitQuad(const QuadCommand& quad) = 0;
    virtual void endFrame() = 0;
    // Limits drawing to a window-space rectangle (intersected with any outer
    // one) until the matching pop; scroll views use it.
    virtual void pushClipRect(const Rect& /*worldRect*/) {}
    virtual void popClipRect() {}

    // Clipping by a picture (clipping nodes). Quads submitted between
    // beginClip and endStencil are not drawn: they only mark where later
    // drawing may go, except for their texels with alpha at or below the
    // threshold. Drawing up to the matching endClip stays inside the marked
    // area (and inside any outer clip).
    virtual void beginClip(float /*alphaThreshold*/) {}
    virtual void endStencil() {}
    virtual void endClip() {}

    // Offscreen drawing (render textures). A target draws into `colour`, a
    // texture of the target's pixel size, and starts transparent; null when
    // this renderer draws nowhere. Between beginTarget and the matching
    // endTarget, drawing goes into the target and world coordinates are its
    // pixels.
    virtual std::unique_ptr<RenderTarget> createTarget(Texture& /*colour*/) { return nullptr; }
    virtual void beginTarget(RenderTarget& /*target*/) {}
    virtual void endTarget() {}
    // Fills the current target (or the frame) in all four channels.
    virtual void clear(Color4F /*colour*/) {}
    // The channels that later drawing into the current target writes.
    virtual void setColorMask(bool /*r*/, bool /*g*/, bool /*b*/, bool /*a*/) {}
    // The target's pixels, top row first; empty when there are none.
    virtual Image readTarget(RenderTarget& /*target*/) { return {}; }
    // Draws what was submitted so far now rather than at the end of the frame.
    virtual void flush() {}
    // Names what submits the quads that follow (the node drawing them), so
    // that a renderer comparing frames can line up their drawing; an
    // identity only, never looked into.
    virtual void setSource(const void* /*source*/) {}
    // Readies a picture for drawing ahead of its first use (uploads it), so
    // that the frame that first shows it does less; between frames.
    virtual void prepareTexture(Texture& /*texture*/) {}
};

// Counts what would be drawn; keeps logic tests free of any GL context.
class NullRenderer : public Renderer {
public:
    void beginFrame(Size) override { quadsThisFrame_ = 0; }
    void submitQuad(const QuadCommand&) override { ++quadsThisFrame_; }
    void endFrame() override { ++frames_; }
    std::size_t quadsLastFrame() const { return quadsThisFrame_; }
    std::size_t frames() const { return frames_; }

private:
    std::size_t quadsThisFrame_ = 0;
    std::size_t frames_ = 0;
};

}  // namespace eng
