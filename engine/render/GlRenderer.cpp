#include "engine/render/GlRenderer.h"

#include "engine/render/Gl.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "engine/base/Log.h"
#include "engine/render/GlObjects.h"

namespace eng {
namespace {

// Straight-alpha blending composes coverage correctly only if alpha itself
// is blended with factor one: otherwise a half-transparent sprite would make
// an opaque frame or canvas half transparent.
GLenum alphaSourceFactor(GLenum colourSource) {
    return colourSource == GL_SRC_ALPHA ? GL_ONE : colourSource;
}

constexpr BlendFunc kNoBlending{BlendFunc::kOne, BlendFunc::kZero};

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
    : frame_(frame), program_(std::move(program)), alphaTestProgram_(std::move(alphaTestProgram)) {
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

void GlRenderer::setFrame(gl::GlFramebuffer* frame) {
    flush();
    frame_ = frame;
    targets_.clear();
}

// --- frames --------------------------------------------------------------------

void GlRenderer::beginFrame(Size windowSize) {
    flush();
    frameSize_ = windowSize;
    targets_.clear();
    current();
    applyTargetState();
    drawCalls_ = 0;
    quads_ = 0;
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    if (!shortcuts_) clearStencil();
}

// Whole target, whatever the scissor: a clip starts from a clean stencil.
// Depth goes too (nothing uses it), which lets a driver clear packed depth
// and stencil in one sweep.
void GlRenderer::clearStencil() {
    Target& target = current();
    target.stencilCleared = true;
    if (!gl::ensureStencil(target.framebuffer)) log::warn("no stencil buffer: clips will not clip");
    glDisable(GL_SCISSOR_TEST);
    glStencilMask(0xFF);
    glClearStencil(0);
    glDepthMask(GL_TRUE);
    glClearDepthf(1);
    glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    applyTargetState();
}

void GlRenderer::endFrame() {
    flush();
    drawCallsLastFrame_ = drawCalls_;
    quadsLastFrame_ = quads_;
    if (targets_.size() > 1) log::warn("a render target was begun in this frame but not ended");
    copyTargetsLeftAlone();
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
    Target& target = current();
    if (target.discards) return;
    if (!target.clips.empty() && target.clips.back().phase == ClipPhase::Marking)
        target.clips.back().stencilQuads.push_back(quad);
    drawQuad(quad);
}

// An opaque texel at full vertex alpha comes out of the usual alpha blends
// as itself: such quads are drawn with blending off (a run of ONE, ZERO).
void GlRenderer::drawQuad(const QuadCommand& quad) {
    if (batch_.full()) flush();
    const uint32_t texture = quad.texture ? gl::textureHandle(*quad.texture) : whiteTexture_;
    const bool alphaBlend = quad.blend == BlendFunc::alphaNonPremultiplied() ||
                            quad.blend == BlendFunc::alphaPremultiplied();
    if (shortcuts_ && alphaBlend && quad.color.a == 255 &&
        (!quad.texture || quad.texture->isOpaque())) {
        QuadCommand opaque = quad;
        opaque.blend = kNoBlending;
        batch_.add(opaque, texture);
        return;
    }
    batch_.add(quad, texture);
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
    flush();
    Target& target = current();
    const int x0 = static_cast<int>(std::lround(worldRect.minX()));
    const int y0 = static_cast<int>(std::lround(worldRect.minY()));
    const int x1 = static_cast<int>(std::lround(worldRect.maxX()));
    const int y1 = static_cast<int>(std::lround(worldRect.maxY()));
    PixelRect r{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    if (!target.scissors.empty()) {
        const PixelRect& outer = target.scissors.back();
        const int left = std::max(r.x, outer.x);
        const int bottom = std::max(r.y, outer.y);
        const int right = std::min(r.x + r.width, outer.x + outer.width);
        const int top = std::min(r.y + r.height, outer.y + outer.height);
        r = {left, bottom, std::max(0, right - left), std::max(0, top - bottom)};
    }
    target.scissors.push_back(r);
    applyTargetState();
}

void GlRenderer::popClipRect() {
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
    flush();
    if (!current().discards && !current().stencilCleared) clearStencil();
    current().clips.push_back({alphaThreshold, ClipPhase::Marking, {}});
    applyStencilState();
}

void GlRenderer::endStencil() {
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
    flush();
    current().colorMask = {r, g, b, a};
    applyStencilState();
}

void GlRenderer::clear(Color4F colour) {
    flush();
    if (current().discards) return;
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
