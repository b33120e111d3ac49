#pragma once

#include <epoxy/gl.h>

#include <cstddef>
#include <cstdint>

#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace eng::gl {

// The platform says when its GL context exists. While it does, textures free
// their GL objects as they go; afterwards GL objects are simply forgotten.
void setContextAlive(bool alive);
bool contextAlive();

// The GL texture of `texture`, made on first use from its straight-alpha
// pixels (dropped then) or, for a texture without pixels, storage only.
GLuint textureHandle(Texture& texture);

// Bytes of pixels held by the GL textures made so far and not yet freed.
std::size_t residentTextureBytes();

// Pixels of a framebuffer's colour buffer, top row first.
Image readPixels(GLuint framebuffer, int width, int height);

// An offscreen framebuffer that draws into a texture; it starts transparent
// black. The stencil buffer that clipping nodes need is made only when a clip
// first asks for it (at 1080 x 1920 it would cost 8 MB per target, and most
// targets never clip). Restores the previous framebuffer binding.
class GlFramebuffer : public RenderTarget {
public:
    explicit GlFramebuffer(Texture& colour);
    ~GlFramebuffer() override;
    GlFramebuffer(const GlFramebuffer&) = delete;
    GlFramebuffer& operator=(const GlFramebuffer&) = delete;

    bool complete() const { return complete_; }
    GLuint id() const { return framebuffer_; }
    int width() const { return width_; }
    int height() const { return height_; }
    // Makes and attaches the depth and stencil buffer (cleared) if there is
    // none yet; false when the framebuffer cannot have one.
    bool ensureStencil();

private:
    void clearToTransparent();

    GLuint framebuffer_ = 0;
    GLuint stencil_ = 0;
    int width_ = 0;
    int height_ = 0;
    bool complete_ = false;
    bool stencilFailed_ = false;
};

// Gives the offscreen framebuffer with this id its stencil buffer (see
// GlFramebuffer::ensureStencil); other framebuffers (the window's) have
// theirs already. False when it cannot be made.
bool ensureStencil(GLuint framebuffer);

}  // namespace eng::gl
