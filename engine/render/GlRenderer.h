#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/GlContext.h"
#include "engine/render/GlQuadProgram.h"
#include "engine/render/QuadBatch.h"
#include "engine/render/Renderer.h"

namespace eng {
namespace gl {
class GlFramebuffer;
}

// Draws quads with OpenGL ES 2 or 3. Quads are collected and drawn in runs:
// one draw call per stretch of quads with the same texture and blend
// function; any state change (scissor, stencil, target, colour mask) draws
// what is pending first. Textures are uploaded the first time they are drawn.
// Where the context can be lost, a target drawn into is read back into its
// texture's copy at the end of the first frame that leaves it alone: once per
// painting pause rather than once per stroke.
class GlRenderer : public Renderer, private gl::ContextObject {
public:
    // Frames go into `frame` (null: the window's own surface), under
    // whatever id a new context gives it. Null, with a warning, when the GL
    // objects cannot be made.
    static std::unique_ptr<GlRenderer> create(gl::GlFramebuffer* frame);
    ~GlRenderer() override;

    void beginFrame(Size windowSize) override;
    void submitQuad(const QuadCommand& quad) override;
    void endFrame() override;
    void pushClipRect(const Rect& worldRect) override;
    void popClipRect() override;
    void beginClip(float alphaThreshold) override;
    void endStencil() override;
    void endClip() override;
    std::unique_ptr<RenderTarget> createTarget(Texture& colour) override;
    void beginTarget(RenderTarget& target) override;
    void endTarget() override;
    void clear(Color4F colour) override;
    void setColorMask(bool r, bool g, bool b, bool a) override;
    Image readTarget(RenderTarget& target) override;
    void flush() override;

    // Blending off for opaque quads, the shader without alpha test where no
    // stencil is marked, and the stencil cleared only in frames that clip:
    // none of them changes a pixel. Off only to check exactly that.
    void setShortcuts(bool on) { shortcuts_ = on; }

    // Where the next frames go; between frames only.
    void setFrame(gl::GlFramebuffer* frame);

    // Draw calls of the last finished frame, offscreen drawing included.
    std::size_t drawCallsLastFrame() const { return drawCallsLastFrame_; }
    // Quads drawn in the last finished frame, stencil marks included.
    std::size_t quadsLastFrame() const { return quadsLastFrame_; }

private:
    struct PixelRect {
        int x = 0, y = 0, width = 0, height = 0;
    };
    // How far a clipping node has got: its stencil marks (or, at its end,
    // unmarks) one more stencil level; its content draws inside that level.
    enum class ClipPhase { Marking, Drawing, Unmarking };
    struct ClipLevel {
        float alphaThreshold = 0;
        ClipPhase phase = ClipPhase::Marking;
        std::vector<QuadCommand> stencilQuads;  // drawn again to unmark
    };
    // A framebuffer being drawn into, with the state that belongs to it.
    struct Target {
        uint32_t framebuffer = 0;
        int width = 0, height = 0;
        bool discards = false;  // a target of another renderer: draws nothing
        bool stencilCleared = false;
        std::vector<PixelRect> scissors;
        std::vector<ClipLevel> clips;
        std::array<bool, 4> colorMask{true, true, true, true};
    };

    // A target drawn into and not yet read back.
    struct ChangedTarget {
        uint32_t framebuffer = 0;
        bool drawnThisFrame = true;
    };

    GlRenderer(gl::GlFramebuffer* frame, std::unique_ptr<gl::GlQuadProgram> program,
               std::unique_ptr<gl::GlQuadProgram> alphaTestProgram);
    void makeObjects();
    void forgetObjects() override;
    void remakeObjects() override { makeObjects(); }
    void noteDrawn(gl::GlFramebuffer& framebuffer);
    void copyTargetsLeftAlone();
    void clearStencil();
    Target& current();
    void applyTargetState();
    void applyStencilState();
    float alphaThreshold();
    void drawQuad(const QuadCommand& quad);

    gl::GlFramebuffer* frame_;
    Size frameSize_;
    std::unique_ptr<gl::GlQuadProgram> program_;
    std::unique_ptr<gl::GlQuadProgram> alphaTestProgram_;
    bool shortcuts_ = true;
    uint32_t vertexBuffer_ = 0;
    uint32_t indexBuffer_ = 0;
    uint32_t whiteTexture_ = 0;
    QuadBatch batch_;
    std::vector<Target> targets_;  // back(): where drawing goes now
    std::vector<ChangedTarget> changedTargets_;
    std::size_t drawCalls_ = 0;
    std::size_t drawCallsLastFrame_ = 0;
    std::size_t quads_ = 0;
    std::size_t quadsLastFrame_ = 0;
};

}  // namespace eng
