#pragma once

#include "engine/render/Gl.h"

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/render/GlContext.h"
#include "engine/render/PixelPack.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace eng::gl {

// The GL texture of `texture`, made on first use from its straight-alpha
// pixels or, for a texture without pixels, storage only. The pixels are
// dropped then, unless the context can be lost and they come from no file.
// 0 while a lost context makes nothing.
GLuint textureHandle(Texture& texture);

// Bytes of pixels held by the GL textures made so far and not yet freed.
std::size_t residentTextureBytes();

// Pixels of a framebuffer's colour buffer, top row first.
Image readPixels(GLuint framebuffer, int width, int height);

// An offscreen framebuffer that draws into a texture; it starts transparent
// black. The stencil buffer that clipping nodes need is made only when a clip
// first asks for it (at 1080 x 1920 it costs 2 MB per target, 8 MB where
// the driver wants depth with it, and most targets never clip). Restores
// the previous framebuffer binding.
//
// Where the context can be lost, the texture keeps a copy of what was drawn:
// the renderer says when the target was drawn into and when to read it back;
// a new context gets the copy, or a transparent target when there is none.
class GlFramebuffer : public RenderTarget, private ContextObject {
public:
    explicit GlFramebuffer(Texture& colour);
    ~GlFramebuffer() override;

    bool complete() const { return complete_; }
    GLuint id() const { return framebuffer_; }
    int width() const { return width_; }
    int height() const { return height_; }
    Texture& colour() const { return *colour_; }
    // Makes and attaches the depth and stencil buffer (cleared) if there is
    // none yet; false when the framebuffer cannot have one.
    bool ensureStencil();

    // Drawn into since the texture's copy was made (or since it was clear).
    void noteDrawn() { copyStale_ = true; }
    bool copyStale() const { return copyStale_; }
    // Reads the pixels back into the texture's copy if it is stale; a lost
    // context, which reads nothing, leaves the copy as it was.
    void keepCopy();

    // The pixels wait packed in memory, and the framebuffer, its stencil
    // and its texture are given back; unstow() makes them again with the
    // same pixels. A stowed target is not complete.
    void stow() override;
    void unstow() override;
    bool stowed() const { return !stowed_.empty(); }

private:
    void make(bool restoring);
    void clearToTransparent();
    void forgetObjects() override;
    // A stowed target keeps waiting: its pixels are not in the context.
    void remakeObjects() override {
        if (!stowed()) make(true);
    }

    RefPtr<Texture> colour_;
    GLuint framebuffer_ = 0;
    GLuint stencil_ = 0;
    int width_ = 0;
    int height_ = 0;
    bool complete_ = false;
    bool stencilFailed_ = false;
    bool copyStale_ = false;
    PackedPixels stowed_;  // rows as GL keeps them
};

// The live offscreen framebuffer with this id, if any.
GlFramebuffer* findFramebuffer(GLuint framebuffer);

// Gives the offscreen framebuffer with this id its stencil buffer (see
// GlFramebuffer::ensureStencil); other framebuffers (the window's) have
// theirs already. False when it cannot be made.
bool ensureStencil(GLuint framebuffer);

// Reads back at once every offscreen framebuffer drawn into since its copy,
// between frames: the program is going out of sight, where a browser is most
// apt to take the context away and no frame may come to do it later.
void copyChangedTargets();

}  // namespace eng::gl
