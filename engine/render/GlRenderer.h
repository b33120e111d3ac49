#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/render/BackgroundCache.h"
#include "engine/render/DamageRegion.h"
#include "engine/render/DrawList.h"
#include "engine/render/GlContext.h"
#include "engine/render/GlQuadProgram.h"
#include "engine/render/PixelRect.h"
#include "engine/render/QuadBatch.h"
#include "engine/render/RedrawMode.h"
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
//
// What a frame submits for the frame itself is kept and drawn at its end.
// Redrawing only what changed, the renderer compares it with the frame
// before (see DrawList) and draws again, scissored to each changed
// rectangle, every item that touches it; a frame that changed nothing
// makes no GL call. Drawing into offscreen targets happens at once.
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
    void setSource(const void* source) override;
    void prepareTexture(Texture& texture) override;

    // Everything every frame (the default), or only what changed. An
    // offscreen frame keeps its pixels, so only the changed rectangles are
    // drawn again; a window's own surface in general does not, so there a
    // frame that changed anything is drawn whole and one that changed
    // nothing not at all (see setFrame).
    void setRedrawMode(RedrawMode mode) { mode_ = mode; }
    // The frame's pixels are gone or stale (a window shown anew, a new
    // context): the next frame draws everything, changed or not.
    void redrawAll() { framePixelsKept_ = false; }

    // What the last finished frame drew into the frame.
    struct FrameReport {
        bool drawn = false;  // false: nothing changed and no GL call was made
        int64_t framePixels = 0;
        int64_t redrawnPixels = 0;  // the changed area, cleared and drawn again
        double drawnPixels = 0;     // filled: clears, quads and stencil marks
    };
    const FrameReport& lastFrame() const { return lastFrame_; }

    // Blending off for opaque quads, the shader without alpha test where no
    // stencil is marked, and the stencil cleared only in frames that clip:
    // none of them changes a pixel. Off only to check exactly that.
    void setShortcuts(bool on) { shortcuts_ = on; }

    // Where the next frames go; between frames only. The window's own
    // surface (null) keeps its pixels from one frame to the next only where
    // it says so (a preserved swap).
    void setFrame(gl::GlFramebuffer* frame, bool keepsPixels = false);

    // Draw calls of the last finished frame, offscreen drawing included.
    std::size_t drawCallsLastFrame() const { return drawCallsLastFrame_; }
    // Quads drawn in the last finished frame, stencil marks included.
    std::size_t quadsLastFrame() const { return quadsLastFrame_; }

private:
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
        bool discards = false;                   // a target of another renderer: draws nothing
        gl::GlFramebuffer* offscreen = nullptr;  // a render texture's
        PixelRect drawn;                         // where its colour may have changed
        bool stencilCleared = false;
        // The first scissor is the changed rectangle being drawn again.
        bool scissoredToPass = false;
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
    bool drawOpaqueInsideApart(const QuadCommand& quad, uint32_t texture);

    // Drawing goes into the frame's list rather than to GL.
    bool recording() const { return inFrame_ && targets_.size() <= 1; }
    DrawList& frameList() { return lists_[listNow_]; }
    const DrawList& previousList() const { return lists_[1 - listNow_]; }
    void findDamage();
    void drawDamage();
    gl::GlFramebuffer* readyBackground();
    void copyBackground(const gl::GlFramebuffer& background, const PixelRect& pass);
    void replay(const DrawList::Op& op, const PixelRect& pass);
    void executeQuad(const QuadCommand& quad);
    void noteTargetDrawn(Target& target, const PixelRect& pixels);
    void executePushScissor(const PixelRect& rect);
    void executePopScissor();
    void executeBeginClip(float alphaThreshold);
    void executeEndStencil();
    void executeEndClip();
    void executeClear(Color4F colour);
    void executeColorMask(const std::array<bool, 4>& mask);

    gl::GlFramebuffer* frame_;
    bool frameKeepsPixels_;
    Size frameSize_;
    std::unique_ptr<gl::GlQuadProgram> program_;
    std::unique_ptr<gl::GlQuadProgram> alphaTestProgram_;
    bool shortcuts_ = true;
    // Large pictures' opaque insides are drawn apart, unblended, where that
    // is cheaper: on llvmpipe, not in a browser's WebGL (its software
    // renderer took longer over the extra scissored draws than it saved)
    // nor on a GPU, where blending costs next to nothing.
    bool splitsOpaqueInsides_ = false;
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

    RedrawMode mode_ = RedrawMode::Full;
    bool inFrame_ = false;
    bool framePixelsKept_ = false;
    std::array<DrawList, 2> lists_;  // this frame's and the one before
    std::size_t listNow_ = 0;
    DamageRegion damage_;
    BackgroundCache background_;
    bool canBlit_ = false;
    // On llvmpipe (see gl::isLlvmpipe), drawing waits to be done whenever
    // the target changes: the driver keeps each finished batch of drawing,
    // with every texture it used, until it reuses that batch, and it takes
    // the lowest free one first, so batches begun while others still drew
    // would sit unused holding textures deleted long since.
    bool waitsWhenTargetChanges_ = false;
    std::optional<uint32_t> boundFramebuffer_;
    FrameReport frameReport_;
    FrameReport lastFrame_;
};

}  // namespace eng
