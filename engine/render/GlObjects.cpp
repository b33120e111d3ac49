#include "engine/render/GlObjects.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/render/PixelPack.h"

namespace eng::gl {
namespace {

// Rows of a stowed target packed or unpacked at a time: a quarter of a
// megabyte at a phone's width, beside the whole picture in graphics memory.
constexpr int kStowBandRows = 64;

// The GL textures made so far and not yet freed, by handle, with their bytes.
// Never destroyed: the platform that deletes the last textures may itself go
// away among the statics.
class ResidentTextures : private ContextObject {
public:
    static ResidentTextures& instance() {
        static auto* textures = new ResidentTextures();
        return *textures;
    }

    std::size_t bytes() const { return bytes_; }

    void add(uint32_t handle, Texture& texture, std::size_t bytes) {
        remove(handle);  // a handle GL handed out again
        byHandle_[handle] = {&texture, bytes};
        bytes_ += bytes;
    }

    void remove(uint32_t handle) {
        if (const auto it = byHandle_.find(handle); it != byHandle_.end()) {
            bytes_ -= it->second.bytes;
            byHandle_.erase(it);
        }
    }

private:
    struct Resident {
        Texture* texture = nullptr;
        std::size_t bytes = 0;
    };

    ResidentTextures() { Texture::setReleaseHook(&deleteTexture); }

    // Each texture is made again, from its pixels, at its next use.
    void forgetObjects() override {
        for (auto& [handle, resident] : byHandle_) resident.texture->gpuHandle = 0;
        byHandle_.clear();
        bytes_ = 0;
    }

    static void deleteTexture(uint32_t handle) {
        instance().remove(handle);
        if (contextAlive()) glDeleteTextures(1, &handle);
    }

    std::unordered_map<uint32_t, Resident> byHandle_;
    std::size_t bytes_ = 0;
};

// Live offscreen framebuffers by id, so a renderer that knows only the id of
// its frame can still give it a stencil buffer.
std::unordered_map<GLuint, GlFramebuffer*>& framebuffers() {
    static auto* live = new std::unordered_map<GLuint, GlFramebuffer*>();
    return *live;
}

GLint currentFramebuffer() {
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    return bound;
}

// GLES 3 has packed depth + stencil; GLES 2 needs the extension for it.
bool hasPackedDepthStencil() {
    return gl::version() >= 30 || hasExtension("GL_OES_packed_depth_stencil");
}

// Attaches a new renderbuffer of `format` as the bound framebuffer's
// stencil (and depth, for a packed one); 0 when the framebuffer is not
// complete with it.
GLuint attachStencil(GLenum format, int width, int height) {
    const bool packed = format == GL_DEPTH24_STENCIL8;
    GLuint stencil = 0;
    glGenRenderbuffers(1, &stencil);
    glBindRenderbuffer(GL_RENDERBUFFER, stencil);
    glRenderbufferStorage(GL_RENDERBUFFER, format, width, height);
    if (packed)
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, stencil);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, stencil);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) return stencil;
    if (packed) glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, 0);
    glDeleteRenderbuffers(1, &stencil);
    return 0;
}

}  // namespace

std::size_t residentTextureBytes() {
    return ResidentTextures::instance().bytes();
}

GLuint textureHandle(Texture& texture) {
    if (texture.gpuHandle != 0) return texture.gpuHandle;
    GLuint handle = 0;
    glGenTextures(1, &handle);
    // A lost context makes nothing: the pixels wait for the next one.
    if (handle == 0) return 0;
    texture.restorePixels();
    const std::size_t bytes =
        static_cast<std::size_t>(texture.width()) * static_cast<std::size_t>(texture.height()) * 4;
    // Without pixels GL only makes the storage; the framebuffers that draw
    // into such textures clear them first.
    const uint8_t* pixels = texture.hasPixels() ? texture.image().rgba.data() : nullptr;
    glBindTexture(GL_TEXTURE_2D, handle);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Pictures of any size: GLES 2 allows those only without wrapping.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, texture.width(), texture.height(), 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, pixels);
    texture.gpuHandle = handle;
    ResidentTextures::instance().add(handle, texture, bytes);
    if (!contextCanBeLost() || texture.comesFromFile()) texture.dropPixels();
    return handle;
}

namespace {

// A framebuffer's pixels in GL's row order, bottom row first.
// Rows as GL keeps them, bottom first, from `firstRow` up.
void readBand(GLuint framebuffer, int width, int firstRow, int rows, uint8_t* pixels) {
    const GLint previous = currentFramebuffer();
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, firstRow, width, rows, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
}

Image readRows(GLuint framebuffer, int width, int height) {
    Image image;
    if (width <= 0 || height <= 0) return image;
    image.width = width;
    image.height = height;
    image.rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    readBand(framebuffer, width, 0, height, image.rgba.data());
    return image;
}

}  // namespace

Image readPixels(GLuint framebuffer, int width, int height) {
    Image image = readRows(framebuffer, width, height);
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    std::vector<uint8_t> row(rowBytes);
    for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom) {
        uint8_t* a = image.rgba.data() + static_cast<std::size_t>(top) * rowBytes;
        uint8_t* b = image.rgba.data() + static_cast<std::size_t>(bottom) * rowBytes;
        std::memcpy(row.data(), a, rowBytes);
        std::memcpy(a, b, rowBytes);
        std::memcpy(b, row.data(), rowBytes);
    }
    return image;
}

GlFramebuffer::GlFramebuffer(Texture& colour)
    : colour_(&colour), width_(colour.width()), height_(colour.height()) {
    make(false);
}

void GlFramebuffer::make(bool restoring) {
    // A texture that kept a copy of the target gets it back, in a new context.
    const bool restored = restoring && colour_->hasPixels();
    const GLuint colourHandle = textureHandle(*colour_);
    if (colourHandle == 0) return;  // a lost context makes nothing
    const GLint previous = currentFramebuffer();
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colourHandle, 0);
    complete_ = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (complete_ && !restored) clearToTransparent();
    colour_->contentChanged();
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    framebuffers()[framebuffer_] = this;
}

void GlFramebuffer::forgetObjects() {
    framebuffers().erase(framebuffer_);
    framebuffer_ = 0;
    stencil_ = 0;
    complete_ = false;
    stencilFailed_ = false;
    copyStale_ = false;
}

void GlFramebuffer::keepCopy() {
    // A lost context knows no framebuffer and would read back nothing.
    if (!copyStale_ || !glIsFramebuffer(framebuffer_)) return;
    colour_->keepCopy(readRows(framebuffer_, width_, height_));
    copyStale_ = false;
}

void GlFramebuffer::stow() {
    if (stowed() || !complete_ || !contextAlive()) return;
    const std::size_t rowBytes = static_cast<std::size_t>(width_) * 4;
    std::vector<uint8_t> band(rowBytes * kStowBandRows);
    PackedPixels packed;
    for (int row = 0; row < height_; row += kStowBandRows) {
        const int rows = std::min(kStowBandRows, height_ - row);
        readBand(framebuffer_, width_, row, rows, band.data());
        if (!packed.add(band.data(), rowBytes * static_cast<std::size_t>(rows))) return;
    }
    stowed_ = std::move(packed);
    glDeleteFramebuffers(1, &framebuffer_);
    if (stencil_ != 0) glDeleteRenderbuffers(1, &stencil_);
    forgetObjects();
    colour_->dropPixels();  // a copy kept against a lost context: the packed one does now
    colour_->releaseGpuCopy();
}

void GlFramebuffer::unstow() {
    if (!stowed()) return;
    const PackedPixels packed = std::move(stowed_);
    stowed_ = {};
    make(false);
    if (!complete_) return;
    const std::size_t rowBytes = static_cast<std::size_t>(width_) * 4;
    // Where the context can be lost the texture keeps a whole copy anyway.
    const bool keepsCopy = contextCanBeLost();
    Image copy{width_, height_, {}};
    std::vector<uint8_t> band;
    if (keepsCopy)
        copy.rgba.resize(rowBytes * static_cast<std::size_t>(height_));
    else
        band.resize(rowBytes * kStowBandRows);
    glBindTexture(GL_TEXTURE_2D, textureHandle(*colour_));
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    std::size_t index = 0;
    for (int row = 0; row < height_; row += kStowBandRows, ++index) {
        const int rows = std::min(kStowBandRows, height_ - row);
        uint8_t* pixels =
            keepsCopy ? copy.rgba.data() + rowBytes * static_cast<std::size_t>(row) : band.data();
        if (!packed.unpack(index, pixels, rowBytes * static_cast<std::size_t>(rows))) {
            clearToTransparent();  // clear rather than a part of the picture
            return;
        }
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, row, width_, rows, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    }
    if (keepsCopy) colour_->keepCopy(std::move(copy));
}

bool GlFramebuffer::ensureStencil() {
    if (stencil_ != 0 || stencilFailed_) return !stencilFailed_;
    const GLint previous = currentFramebuffer();
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    // A stencil of its own takes a quarter of the memory of a packed one;
    // not every driver takes it. Failing both, clips simply do not clip.
    stencil_ = attachStencil(GL_STENCIL_INDEX8, width_, height_);
    if (stencil_ == 0 && hasPackedDepthStencil())
        stencil_ = attachStencil(GL_DEPTH24_STENCIL8, width_, height_);
    stencilFailed_ = stencil_ == 0;
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    return !stencilFailed_;
}

GlFramebuffer* findFramebuffer(GLuint framebuffer) {
    const auto it = framebuffers().find(framebuffer);
    return it == framebuffers().end() ? nullptr : it->second;
}

bool ensureStencil(GLuint framebuffer) {
    GlFramebuffer* offscreen = findFramebuffer(framebuffer);
    return !offscreen || offscreen->ensureStencil();
}

void copyChangedTargets() {
    for (const auto& [id, framebuffer] : framebuffers()) framebuffer->keepCopy();
}

// A render target may be made in the middle of a frame: the scissor and
// colour mask of the drawing under way stay as they were.
void GlFramebuffer::clearToTransparent() {
    const GLboolean scissored = glIsEnabled(GL_SCISSOR_TEST);
    GLboolean mask[4] = {GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE};
    glGetBooleanv(GL_COLOR_WRITEMASK, mask);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    glColorMask(mask[0], mask[1], mask[2], mask[3]);
    if (scissored) glEnable(GL_SCISSOR_TEST);
}

GlFramebuffer::~GlFramebuffer() {
    framebuffers().erase(framebuffer_);
    if (!contextAlive()) return;
    glDeleteFramebuffers(1, &framebuffer_);
    if (stencil_ != 0) glDeleteRenderbuffers(1, &stencil_);
}

}  // namespace eng::gl
