#pragma once

#include <cstddef>

#include "engine/base/AffineTransform.h"
#include "engine/base/Types.h"

namespace eng {

class Texture;

// One textured quad in world (window pixel) coordinates, corners in the order
// bottom-left, bottom-right, top-left, top-right.
struct QuadCommand {
    Texture* texture = nullptr;
    Vec2 corners[4];
    Vec2 uv[4];  // texture coordinates, v = 0 at the top row of the picture
    Color4B color;
    BlendFunc blend;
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
