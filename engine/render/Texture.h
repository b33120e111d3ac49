#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"

namespace eng {

class TextureCache;

// A picture in memory: straight-alpha RGBA rows, top row first.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
    bool empty() const { return width <= 0 || height <= 0; }
};

// The part of a picture that is not fully transparent, in pixels from its
// top-left corner (right and bottom exclusive), with one pixel of margin so
// that filtering at its edge reads what it would read in the whole picture.
struct PixelBox {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool empty() const { return right <= left || bottom <= top; }
    constexpr bool operator==(const PixelBox&) const = default;
};

// Pixels decoded off the main thread, with their opacity and visible part
// found out there too, so that the thread that waits for them only takes
// them over.
struct DecodedImage {
    Image image;
    bool opaque = false;
    PixelBox visible;
    PixelBox opaqueInside;
};
using PendingImage = std::shared_future<std::shared_ptr<DecodedImage>>;

// A texture keeps its pixels until a renderer uploads them; the renderer then
// owns the GPU handle through `gpuHandle` and frees it via the release hook.
// Should the GPU lose it, a picture from a file decodes its pixels again;
// one made in memory, or a render target's copy, must have kept them.
class Texture : public Ref {
public:
    static Texture* createWithImage(Image image, std::string name = {});
    // A picture of a known size whose pixels are still being decoded
    // elsewhere; they are waited for when first needed (upload, image()).
    // Pixels that do not come, or not at this size, leave it transparent.
    static Texture* createDecoding(int width, int height, PendingImage pixels, std::string name);
    // What a decoding job hands over: the pixels, whether all are opaque and
    // where any is not fully transparent.
    static std::shared_ptr<DecodedImage> examine(Image image);
    bool init(Image image, std::string name);
    bool init(int width, int height, PendingImage pixels, std::string name);

    Size pixelSize() const { return {static_cast<float>(width_), static_cast<float>(height_)}; }
    int width() const { return width_; }
    int height() const { return height_; }
    const std::string& name() const { return name_; }
    const Image& image() const {
        settle();
        return image_;
    }
    // Every pixel has full alpha (known from the pixels it was made with):
    // drawn at full opacity it needs no blending.
    bool isOpaque() const {
        settle();
        return opaque_;
    }
    // A large part inside where every texel a filtered sample reads has full
    // alpha (see opaqueInside()); empty for an opaque picture, a small one,
    // or one whose pixels are not known here.
    const PixelBox& opaqueInsideBox() const {
        settle();
        return opaqueInside_;
    }
    // Where the picture is not fully transparent (empty when it is so all
    // over); the whole picture when its pixels are not known here (a render
    // target's).
    const PixelBox& visibleBox() const {
        settle();
        return visible_;
    }
    // Its pixels are here, or decoded and waiting: using it now waits for
    // nothing.
    bool pixelsReady() const {
        return !pending_.valid() ||
               pending_.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    }
    bool hasPixels() const {
        return image().rgba.size() ==
               static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4;
    }
    void dropPixels();
    // Made by a texture cache from a file, which can decode it again.
    bool comesFromFile() const { return cache_ != nullptr; }
    // Pixels dropped after an earlier upload come back from the picture's
    // file (decoded here and now); nothing for a picture that has its pixels
    // or no file.
    void restorePixels();
    // What the GPU's copy holds now (a render target's, rows as GL keeps
    // them), to be uploaded again should that copy be lost.
    void keepCopy(Image pixels);

    // Tells apart what textures show: no two textures share one, and a
    // texture drawn into takes a new one, so the same serial means the same
    // pixels (a renderer that draws only what changed relies on it).
    uint64_t contentSerial() const { return contentSerial_; }
    // Drawn into all over, or only within `where` (in its pixels, rows in
    // the order it keeps them).
    void contentChanged() { contentChanged({0, 0, width_, height_}); }
    void contentChanged(const PixelBox& where);
    // Where its pixels may differ between two of its serials: nothing for
    // the same one, the whole picture once the changes between are no
    // longer known (or the first serial is not its own).
    PixelBox changedBetween(uint64_t from, uint64_t to) const;

    uint32_t gpuHandle = 0;
    // Frees the GPU's copy now; the next use makes the texture again.
    void releaseGpuCopy();
    // Called from the destructor so a renderer can delete its GPU object.
    using ReleaseHook = void (*)(uint32_t handle);
    static void setReleaseHook(ReleaseHook hook);

protected:
    ~Texture() override;

private:
    friend class TextureCache;
    // The cache that made this texture and looks it up while it lives.
    TextureCache* cache_ = nullptr;

    void settle() const {
        if (pending_.valid()) takePending();
    }
    // Its pixels are to be decoded here, when first needed.
    bool pixelsDeferred() const {
        return pending_.valid() &&
               pending_.wait_for(std::chrono::seconds(0)) == std::future_status::deferred;
    }
    void takePending() const;
    static uint64_t nextContentSerial();

    // The last few changes of the content, oldest first.
    struct ContentChange {
        uint64_t before = 0;
        uint64_t after = 0;
        PixelBox where;
    };
    static constexpr std::size_t kKnownChanges = 8;

    // Filled from pending_ on first use, hence mutable.
    mutable Image image_;
    mutable PendingImage pending_;
    mutable bool opaque_ = false;
    mutable PixelBox visible_;
    mutable PixelBox opaqueInside_;
    bool pixelsDropped_ = false;
    int width_ = 0;
    int height_ = 0;
    std::string name_;
    uint64_t contentSerial_ = nextContentSerial();
    std::vector<ContentChange> changes_;
};

}  // namespace eng
