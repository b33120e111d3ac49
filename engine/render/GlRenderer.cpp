#include "engine/render/GlRenderer.h"

#include "engine/render/Gl.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "engine/base/Log.h"
#include "engine/render/DrawListDiff.h"
#include "engine/render/GlObjects.h"
#include "engine/render/QuadArea.h"

namespace eng {
namespace {

// Straight-alpha blending composes coverage correctly only if alpha itself
// is blended with factor one: otherwise a half-transparent sprite would make
// an opaque frame or canvas half transparent.
GLenum alphaSourceFactor(GLenum colourSource) {
    return colourSource == GL_SRC_ALPHA ? GL_ONE : colourSource;
}

constexpr BlendFunc kNoBlending{BlendFunc::kOne, BlendFunc::kZero};
// A picture's opaque inside is drawn apart only where it is at least this
// part (one in ...) of what the quad covers: it costs four more draw calls.
constexpr int64_t kOpaqueInsideMinShare = 4;
// What a frame shows where nothing is drawn.
constexpr Color4F kFrameBackground{0, 0, 0, 1};

PixelRect pixelsOf(const Rect& worldRect) {
    const int x0 = static_cast<int>(std::lround(worldRect.minX()));
    const int y0 = static_cast<int>(std::lround(worldRect.minY()));
    const int x1 = static_cast<int>(std::lround(worldRect.maxX()));
    const int y1 = static_cast<int>(std::lround(worldRect.maxY()));
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

std::vector<uint16_t> quadIndices() {
    std::vector<uint16_t> indices;
    indices.reserve(QuadBatch::kMaxQuads * 6);
    for (std::size_t q = 0; q < QuadBatch::kMaxQuads; ++q) {
        const auto first = static_cast<uint16_t>(q * 4);
        // Corners come bottom-left, bottom-right, top-left, top-right.
        for (const uint16_t corner : {0, 1, 2, 2, 1, 3})
            indices.push_back(static_cast<uint16_t>(first + corner));
    }
    return indices;
}

}  // namespace

std::unique_ptr<GlRenderer> GlRenderer::create(gl::GlFramebuffer* frame) {
    auto program = gl::GlQuadProgram::create(false);
    auto alphaTestProgram = gl::GlQuadProgram::create(true);
    if (!program || !alphaTestProgram) return nullptr;
    return std::unique_ptr<GlRenderer>(
        new GlRenderer(frame, std::move(program), std::move(alphaTestProgram)));
}

GlRenderer::GlRenderer(gl::GlFramebuffer* frame, std::unique_ptr<gl::GlQuadProgram> program,
                       std::unique_ptr<gl::GlQuadProgram> alphaTestProgram)
    : frame_(frame),
      frameKeepsPixels_(frame != nullptr),
      program_(std::move(program)),
      alphaTestProgram_(std::move(alphaTestProgram)),
      splitsOpaqueInsides_(gl::isLlvmpipe()),
      canBlit_(gl::version() >= 30),
      waitsWhenTargetChanges_(gl::isLlvmpipe()) {
    makeObjects();
}

void GlRenderer::makeObjects() {
    glGenBuffers(1, &vertexBuffer_);
    glGenBuffers(1, &indexBuffer_);
    const std::vector<uint16_t> indices = quadIndices();
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(indices.size() * sizeof(uint16_t)), indices.data(),
                 GL_STATIC_DRAW);
    // Quads without a texture sample this single white texel.
    const uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &whiteTexture_);
    glBindTexture(GL_TEXTURE_2D, whiteTexture_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    // Colours must come out exactly as computed (screenshots, pixel tests).
    glDisable(GL_DITHER);
}

// What is pending or under way names objects of the context that went.
void GlRenderer::forgetObjects() {
    vertexBuffer_ = 0;
    indexBuffer_ = 0;
    whiteTexture_ = 0;
    batch_.clear();
    targets_.clear();
    changedTargets_.clear();
    framePixelsKept_ = false;
    background_.drop();
}

GlRenderer::~GlRenderer() {
    if (!gl::contextAlive()) return;
    glDeleteBuffers(1, &vertexBuffer_);
    glDeleteBuffers(1, &indexBuffer_);
    glDeleteTextures(1, &whiteTexture_);
}

GlRenderer::Target& GlRenderer::current() {
    // Drawing outside a frame (a render texture filled at scene creation)
    // still needs a frame target to return to.
    if (targets_.empty()) {
        Target frame;
        frame.framebuffer = frame_ ? frame_->id() : 0;
        frame.width = static_cast<int>(frameSize_.width);
        frame.height = static_cast<int>(frameSize_.height);
        targets_.push_back(frame);
    }
    return targets_.back();
}

void GlRenderer::setFrame(gl::GlFramebuffer* frame, bool keepsPixels) {
    flush();
    frame_ = frame;
    frameKeepsPixels_ = frame || keepsPixels;
    targets_.clear();
    framePixelsKept_ = false;
}

// --- frames --------------------------------------------------------------------

void GlRenderer::beginFrame(Size windowSize) {
    flush();
    frameSize_ = windowSize;
    targets_.clear();
    current();
    drawCalls_ = 0;
    quads_ = 0;
    inFrame_ = true;
    listNow_ = 1 - listNow_;
    frameList().reset({0, 0, current().width, current().height});
}

// Whole target (or the whole rectangle being drawn again), whatever the
// scissor: a clip starts from a clean stencil. Depth goes too (nothing uses
// it), which lets a driver clear packed depth and stencil in one sweep.
void GlRenderer::clearStencil() {
    Target& target = current();
    target.stencilCleared = true;
    if (!gl::ensureStencil(target.framebuffer)) log::warn("no stencil buffer: clips will not clip");
    if (target.scissoredToPass) {
        const PixelRect& pass = target.scissors.front();
        glEnable(GL_SCISSOR_TEST);
        glScissor(pass.x, pass.y, pass.width, pass.height);
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
    glStencilMask(0xFF);
    glClearStencil(0);
    glDepthMask(GL_TRUE);
    glClearDepthf(1);
    glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    applyTargetState();
}

void GlRenderer::endFrame() {
    flush();
    if (targets_.size() > 1) log::warn("a render target was begun in this frame but not ended");
    inFrame_ = false;
    findDamage();
    frameReport_ = {};
    frameReport_.framePixels = damage_.frame().area();
    frameReport_.redrawnPixels = damage_.area();
    if (!damage_.empty()) {
        drawDamage();
        framePixelsKept_ = true;
        frameReport_.drawn = true;
    }
    lastFrame_ = frameReport_;
    drawCallsLastFrame_ = drawCalls_;
    quadsLastFrame_ = quads_;
    copyTargetsLeftAlone();
}

// --- drawing what changed --------------------------------------------------------

void GlRenderer::prepareTexture(Texture& texture) {
    gl::textureHandle(texture);
}

void GlRenderer::setSource(const void* source) {
    if (recording()) frameList().setSource(source);
}

void GlRenderer::findDamage() {
    const DrawList& now = frameList();
    const DrawList& before = previousList();
    damage_.reset(now.frame());
    if (mode_ == RedrawMode::Full || !framePixelsKept_ || !(before.frame() == now.frame())) {
        damage_.addWholeFrame();
        return;
    }
    addChangedPixels(before, now, damage_);
    // A window's own surface that keeps nothing once shown: what changed
    // anything is drawn whole, what changed nothing is not drawn (the window
    // goes on showing it).
    if (!frameKeepsPixels_ && !damage_.empty()) damage_.addWholeFrame();
}

// Each changed rectangle starts from the background (or from the cached
// still part of the frame) and gets every item after it that touches the
// rectangle, in order, under a scissor that keeps the rest as it was.
void GlRenderer::drawDamage() {
    const gl::GlFramebuffer* background = readyBackground();
    const std::vector<DrawList::Op>& ops = frameList().ops();
    for (const PixelRect& pass : damage_.rects()) {
        targets_.clear();
        Target& frame = current();
        frame.scissors.push_back(pass);
        frame.scissoredToPass = true;
        applyTargetState();
        if (background)
            copyBackground(*background, pass);
        else
            executeClear(kFrameBackground);
        frameReport_.drawnPixels += static_cast<double>(pass.area());
        if (!shortcuts_) clearStencil();
        for (std::size_t i = background ? background_.ops() : 0; i < ops.size(); ++i)
            replay(ops[i], pass);
        flush();
    }
    targets_.clear();
}

// The cached still part of the frame, drawn into the cache first where it
// is new; null where none is worth it (or a full redraw, which keeps the
// frame as it always drew it, or a context that cannot copy it, or a
// window surface that keeps nothing, drawn whole).
gl::GlFramebuffer* GlRenderer::readyBackground() {
    const double redrawnShare = static_cast<double>(damage_.area()) /
                                static_cast<double>(std::max<int64_t>(damage_.frame().area(), 1));
    const auto use = mode_ == RedrawMode::Damage && canBlit_ && frameKeepsPixels_
                         ? background_.update(previousList(), frameList(), redrawnShare)
                         : BackgroundCache::Use::None;
    if (use == BackgroundCache::Use::None) return nullptr;
    gl::GlFramebuffer* background = background_.framebuffer(frameList().frame());
    if (!background) {
        background_.drop();
        return nullptr;
    }
    if (use == BackgroundCache::Use::Fill) {
        Target fill;
        fill.framebuffer = background->id();
        fill.width = background->width();
        fill.height = background->height();
        targets_.assign(1, fill);
        applyTargetState();
        executeClear(kFrameBackground);
        const PixelRect whole = frameList().frame();
        for (std::size_t i = 0; i < background_.ops(); ++i) replay(frameList().ops()[i], whole);
        flush();
        targets_.clear();
    }
    return background;
}

// An exact copy, pixel for pixel, inside the pass's scissor.
void GlRenderer::copyBackground(const gl::GlFramebuffer& background, const PixelRect& pass) {
    flush();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, background.id());
    glBlitFramebuffer(pass.x, pass.y, pass.right(), pass.top(), pass.x, pass.y, pass.right(),
                      pass.top(), GL_COLOR_BUFFER_BIT, GL_NEAREST);
    applyTargetState();
}

void GlRenderer::replay(const DrawList::Op& op, const PixelRect& pass) {
    const DrawList& list = frameList();
    switch (op.kind) {
        case DrawList::OpKind::Item: {
            const DrawList::Item& item = list.items()[op.item];
            if (!item.bounds.intersects(pass)) return;
            const PixelRect reach = intersection(item.state.scissor, pass);
            if (item.clears) {
                executeClear(item.clearColour);
                frameReport_.drawnPixels += static_cast<double>(reach.area());
                return;
            }
            for (std::size_t i = item.firstQuad; i < item.firstQuad + item.quadCount; ++i) {
                executeQuad(list.quad(i));
                frameReport_.drawnPixels += coveredArea(list.quad(i), reach);
            }
            return;
        }
        case DrawList::OpKind::PushScissor:
            return executePushScissor(op.scissor);
        case DrawList::OpKind::PopScissor:
            return executePopScissor();
        case DrawList::OpKind::BeginClip:
            return executeBeginClip(op.alphaThreshold);
        case DrawList::OpKind::EndStencil:
            return executeEndStencil();
        case DrawList::OpKind::EndClip:
            return executeEndClip();
        case DrawList::OpKind::ColorMask:
            return executeColorMask(op.colorMask);
    }
}

// --- copies of targets for a context that can be lost ----------------------------

void GlRenderer::noteDrawn(gl::GlFramebuffer& framebuffer) {
    if (!gl::contextCanBeLost()) return;
    framebuffer.noteDrawn();
    const auto known = std::find_if(changedTargets_.begin(), changedTargets_.end(),
                                    [&framebuffer](const ChangedTarget& changed) {
                                        return changed.framebuffer == framebuffer.id();
                                    });
    if (known == changedTargets_.end())
        changedTargets_.push_back({framebuffer.id(), true});
    else
        known->drawnThisFrame = true;
}

// Drawing into a target is done between frames (a finger's paint) as well as
// in them, so a frame that left a target alone means its drawing paused.
void GlRenderer::copyTargetsLeftAlone() {
    std::erase_if(changedTargets_, [](ChangedTarget& changed) {
        gl::GlFramebuffer* framebuffer = gl::findFramebuffer(changed.framebuffer);
        if (!framebuffer || !framebuffer->copyStale()) return true;  // gone, or copied already
        if (std::exchange(changed.drawnThisFrame, false)) return false;
        framebuffer->keepCopy();
        return true;
    });
}

// --- quads -----------------------------------------------------------------------

void GlRenderer::submitQuad(const QuadCommand& quad) {
    if (recording()) return frameList().addQuad(quad);
    executeQuad(quad);
}

void GlRenderer::executeQuad(const QuadCommand& quad) {
    Target& target = current();
    if (target.discards) return;
    const bool marking = !target.clips.empty() && target.clips.back().phase == ClipPhase::Marking;
    if (marking) target.clips.back().stencilQuads.push_back(quad);
    const std::array<bool, 4>& mask = target.colorMask;
    const bool writesColour = !marking && (mask[0] || mask[1] || mask[2] || mask[3]);
    if (target.offscreen && writesColour) noteTargetDrawn(target, pixelsUnder(quad));
    drawQuad(quad);
}

// Where an offscreen target's colour may change; its texture hears of it
// once the drawing into it ends.
void GlRenderer::noteTargetDrawn(Target& target, const PixelRect& pixels) {
    const PixelRect whole{0, 0, target.width, target.height};
    const PixelRect limit = target.scissors.empty() ? whole : target.scissors.back();
    target.drawn = boundingBox(target.drawn, intersection(pixels, intersection(limit, whole)));
}

// An opaque texel at full vertex alpha comes out of the usual alpha blends
// as itself: such quads are drawn with blending off (a run of ONE, ZERO),
// and so, where that pays, is the opaque inside of a large picture.
void GlRenderer::drawQuad(const QuadCommand& quad) {
    if (batch_.full()) flush();
    const uint32_t texture = quad.texture ? gl::textureHandle(*quad.texture) : whiteTexture_;
    const bool alphaBlend = quad.blend == BlendFunc::alphaNonPremultiplied() ||
                            quad.blend == BlendFunc::alphaPremultiplied();
    if (shortcuts_ && alphaBlend && quad.color.a == 255) {
        if (!quad.texture || quad.texture->isOpaque()) {
            QuadCommand opaque = quad;
            opaque.blend = kNoBlending;
            batch_.add(opaque, texture);
            return;
        }
        if (splitsOpaqueInsides_ && drawOpaqueInsideApart(quad, texture)) return;
    }
    batch_.add(quad, texture);
}

// The same quad drawn under five scissors that split its pixels: blending
// off in the middle, where it samples only opaque texels, and on around it.
// Every pixel gets the fragment it would get from the one quad.
bool GlRenderer::drawOpaqueInsideApart(const QuadCommand& quad, uint32_t texture) {
    const Target& target = current();
    if (!target.clips.empty()) return false;
    const PixelRect middle = pixelsSamplingOnly(quad, quad.texture->opaqueInsideBox(),
                                                quad.texture->width(), quad.texture->height());
    const PixelRect under = pixelsUnder(quad);
    const PixelRect reach =
        target.scissors.empty() ? under : intersection(under, target.scissors.back());
    const PixelRect inside = intersection(middle, reach);
    if (inside.empty() || inside.area() < reach.area() / kOpaqueInsideMinShare) return false;
    const PixelRect around[] = {
        {reach.x, reach.y, reach.width, inside.y - reach.y},                       // below
        {reach.x, inside.top(), reach.width, reach.top() - inside.top()},          // above
        {reach.x, inside.y, inside.x - reach.x, inside.height},                    // left
        {inside.right(), inside.y, reach.right() - inside.right(), inside.height}  // right
    };
    QuadCommand opaque = quad;
    opaque.blend = kNoBlending;
    const auto drawIn = [&](const PixelRect& piece, const QuadCommand& drawn) {
        if (piece.empty()) return;
        executePushScissor(piece);
        batch_.add(drawn, texture);
        executePopScissor();
    };
    drawIn(inside, opaque);
    for (const PixelRect& piece : around) drawIn(piece, quad);
    return true;
}

void GlRenderer::flush() {
    if (batch_.empty()) return;
    const Target& target = current();
    const float threshold = alphaThreshold();
    const bool alphaTest = !shortcuts_ || threshold != gl::GlQuadProgram::kNoAlphaTest;
    (alphaTest ? alphaTestProgram_ : program_)->use(target.width, target.height, threshold);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    const std::vector<QuadVertex>& vertices = batch_.vertices();
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(QuadVertex)),
                 vertices.data(), GL_STREAM_DRAW);
    constexpr auto stride = static_cast<GLsizei>(sizeof(QuadVertex));
    glEnableVertexAttribArray(gl::GlQuadProgram::kPosition);
    glEnableVertexAttribArray(gl::GlQuadProgram::kTexCoord);
    glEnableVertexAttribArray(gl::GlQuadProgram::kColor);
    glVertexAttribPointer(gl::GlQuadProgram::kPosition, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(QuadVertex, x)));
    glVertexAttribPointer(gl::GlQuadProgram::kTexCoord, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(QuadVertex, u)));
    glVertexAttribPointer(gl::GlQuadProgram::kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<const void*>(offsetof(QuadVertex, r)));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    glActiveTexture(GL_TEXTURE0);
    for (const QuadBatch::Run& run : batch_.runs()) {
        glBindTexture(GL_TEXTURE_2D, run.texture);
        if (run.blend == kNoBlending) {
            glDisable(GL_BLEND);
        } else {
            glEnable(GL_BLEND);
            glBlendFuncSeparate(run.blend.src, run.blend.dst, alphaSourceFactor(run.blend.src),
                                run.blend.dst);
        }
        const std::size_t firstIndex = run.firstQuad * 6;
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(run.quadCount * 6), GL_UNSIGNED_SHORT,
                       reinterpret_cast<const void*>(firstIndex * sizeof(uint16_t)));
        ++drawCalls_;
        quads_ += run.quadCount;
    }
    batch_.clear();
}

// --- state -------------------------------------------------------------------------

void GlRenderer::applyTargetState() {
    const Target& target = current();
    // A canvas drawn into mid-frame (a capture, a bite, a stroke) would
    // otherwise begin a batch of its own while the frame's still draws, and
    // that batch would keep the canvas, 8 MB at 1080x1920, after it is gone.
    if (waitsWhenTargetChanges_ && boundFramebuffer_ && *boundFramebuffer_ != target.framebuffer)
        glFinish();
    boundFramebuffer_ = target.framebuffer;
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    glViewport(0, 0, target.width, target.height);
    if (target.scissors.empty()) {
        glDisable(GL_SCISSOR_TEST);
    } else {
        const PixelRect& r = target.scissors.back();
        glEnable(GL_SCISSOR_TEST);
        glScissor(r.x, r.y, r.width, r.height);
    }
    applyStencilState();
}

// Level n of nested clips: the stencil of clip n raises the pixels at level
// n - 1 to n, its content draws where the level is n, and its end lowers them
// back, so sibling clips start from the parent's area.
void GlRenderer::applyStencilState() {
    const Target& target = current();
    const std::array<bool, 4>& m = target.colorMask;
    if (target.clips.empty()) {
        glDisable(GL_STENCIL_TEST);
        glColorMask(m[0], m[1], m[2], m[3]);
        return;
    }
    const auto level = static_cast<GLint>(target.clips.size());
    glEnable(GL_STENCIL_TEST);
    glStencilMask(0xFF);
    switch (target.clips.back().phase) {
        case ClipPhase::Marking:
            glStencilFunc(GL_EQUAL, level - 1, 0xFF);
            glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);
            glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
            break;
        case ClipPhase::Drawing:
            glStencilFunc(GL_EQUAL, level, 0xFF);
            glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
            glColorMask(m[0], m[1], m[2], m[3]);
            break;
        case ClipPhase::Unmarking:
            glStencilFunc(GL_EQUAL, level, 0xFF);
            glStencilOp(GL_KEEP, GL_KEEP, GL_DECR);
            glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
            break;
    }
}

float GlRenderer::alphaThreshold() {
    const Target& target = current();
    if (target.clips.empty() || target.clips.back().phase == ClipPhase::Drawing)
        return gl::GlQuadProgram::kNoAlphaTest;
    return target.clips.back().alphaThreshold;
}

void GlRenderer::pushClipRect(const Rect& worldRect) {
    if (recording()) return frameList().pushScissor(pixelsOf(worldRect));
    executePushScissor(pixelsOf(worldRect));
}

void GlRenderer::executePushScissor(const PixelRect& rect) {
    flush();
    Target& target = current();
    target.scissors.push_back(target.scissors.empty() ? rect
                                                      : intersection(rect, target.scissors.back()));
    applyTargetState();
}

void GlRenderer::popClipRect() {
    if (recording()) return frameList().popScissor();
    executePopScissor();
}

void GlRenderer::executePopScissor() {
    flush();
    Target& target = current();
    if (target.scissors.empty()) {
        log::warn("popClipRect without a matching pushClipRect");
        return;
    }
    target.scissors.pop_back();
    applyTargetState();
}

void GlRenderer::beginClip(float alphaThreshold) {
    if (recording()) return frameList().beginClip(alphaThreshold);
    executeBeginClip(alphaThreshold);
}

void GlRenderer::executeBeginClip(float alphaThreshold) {
    flush();
    if (!current().discards && !current().stencilCleared) clearStencil();
    current().clips.push_back({alphaThreshold, ClipPhase::Marking, {}});
    applyStencilState();
}

void GlRenderer::endStencil() {
    if (recording()) return frameList().endStencil();
    executeEndStencil();
}

void GlRenderer::executeEndStencil() {
    flush();
    Target& target = current();
    if (target.clips.empty() || target.clips.back().phase != ClipPhase::Marking) {
        log::warn("endStencil without a matching beginClip");
        return;
    }
    target.clips.back().phase = ClipPhase::Drawing;
    applyStencilState();
}

void GlRenderer::endClip() {
    if (recording()) return frameList().endClip();
    executeEndClip();
}

void GlRenderer::executeEndClip() {
    flush();
    Target& target = current();
    if (target.clips.empty()) {
        log::warn("endClip without a matching beginClip");
        return;
    }
    ClipLevel& clip = target.clips.back();
    clip.phase = ClipPhase::Unmarking;
    applyStencilState();
    for (const QuadCommand& quad : clip.stencilQuads) drawQuad(quad);
    flush();
    target.clips.pop_back();
    applyStencilState();
}

void GlRenderer::setColorMask(bool r, bool g, bool b, bool a) {
    if (recording()) return frameList().setColorMask({r, g, b, a});
    executeColorMask({r, g, b, a});
}

void GlRenderer::executeColorMask(const std::array<bool, 4>& mask) {
    flush();
    current().colorMask = mask;
    applyStencilState();
}

void GlRenderer::clear(Color4F colour) {
    if (recording()) return frameList().clear(colour);
    executeClear(colour);
}

void GlRenderer::executeClear(Color4F colour) {
    flush();
    if (current().discards) return;
    Target& target = current();
    if (target.offscreen) noteTargetDrawn(target, {0, 0, target.width, target.height});
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(colour.r, colour.g, colour.b, colour.a);
    glClear(GL_COLOR_BUFFER_BIT);
    applyStencilState();
}

// --- offscreen targets -------------------------------------------------------------

std::unique_ptr<RenderTarget> GlRenderer::createTarget(Texture& colour) {
    auto framebuffer = std::make_unique<gl::GlFramebuffer>(colour);
    if (!framebuffer->complete()) {
        log::warn("cannot make an offscreen target of " + std::to_string(colour.width()) + " x " +
                  std::to_string(colour.height()) + " pixels");
        return nullptr;
    }
    return framebuffer;
}

void GlRenderer::beginTarget(RenderTarget& target) {
    flush();
    current();  // the frame to come back to
    Target next;
    auto* framebuffer = dynamic_cast<gl::GlFramebuffer*>(&target);
    // A framebuffer that a lost context did not make again must not send its
    // drawing into the frame.
    if (framebuffer && framebuffer->complete()) {
        next.framebuffer = framebuffer->id();
        next.width = framebuffer->width();
        next.height = framebuffer->height();
        next.offscreen = framebuffer;
        noteDrawn(*framebuffer);
    } else {
        next.discards = true;
    }
    targets_.push_back(next);
    if (next.discards) return;
    applyTargetState();
    if (!shortcuts_) clearStencil();
}

void GlRenderer::endTarget() {
    flush();
    if (targets_.size() < 2) {
        log::warn("endTarget without a matching beginTarget");
        return;
    }
    const Target& ended = targets_.back();
    if (ended.offscreen && !ended.drawn.empty()) {
        const PixelRect& d = ended.drawn;
        ended.offscreen->colour().contentChanged({d.x, d.y, d.right(), d.top()});
    }
    targets_.pop_back();
    applyTargetState();
}

Image GlRenderer::readTarget(RenderTarget& target) {
    flush();
    auto* framebuffer = dynamic_cast<gl::GlFramebuffer*>(&target);
    if (!framebuffer) return {};
    return gl::readPixels(framebuffer->id(), framebuffer->width(), framebuffer->height());
}

}  // namespace eng
