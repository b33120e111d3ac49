#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/GlQuadProgram.h"
#include "engine/render/QuadBatch.h"
#include "engine/render/Renderer.h"

namespace eng {

// Draws quads with OpenGL ES 2 or 3. Quads are collected and drawn in runs:
// one draw call per stretch of quads with the same texture and blend
// function; any state change (scissor, stencil, target, colour mask) draws
// what is pending first. Textures are uploaded the first time they are drawn.
class GlRenderer : public Renderer {
public:
    // Frames go into `frameFramebuffer` (0: the window's own surface). Null,
    // with a warning, when the GL objects cannot be made.
    static std::unique_ptr<GlRenderer> create(uint32_t frameFramebuffer);
    ~GlRenderer() override;
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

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
    void setFrameFramebuffer(uint32_t framebuffer);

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

    GlRenderer(uint32_t frameFramebuffer, std::unique_ptr<gl::GlQuadProgram> program,
               std::unique_ptr<gl::GlQuadProgram> alphaTestProgram);
    void clearStencil();
    Target& current();
    void applyTargetState();
    void applyStencilState();
    float alphaThreshold();
    void drawQuad(const QuadCommand& quad);

    uint32_t frameFramebuffer_;
    Size frameSize_;
    std::unique_ptr<gl::GlQuadProgram> program_;
    std::unique_ptr<gl::GlQuadProgram> alphaTestProgram_;
    bool shortcuts_ = true;
    uint32_t vertexBuffer_ = 0;
    uint32_t indexBuffer_ = 0;
    uint32_t whiteTexture_ = 0;
    QuadBatch batch_;
    std::vector<Target> targets_;  // back(): where drawing goes now
    std::size_t drawCalls_ = 0;
    std::size_t drawCallsLastFrame_ = 0;
    std::size_t quads_ = 0;
    std::size_t quadsLastFrame_ = 0;
};

}  // namespace eng
