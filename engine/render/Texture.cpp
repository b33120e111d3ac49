#include "engine/render/Texture.h"

#include "engine/base/Log.h"
#include "engine/render/TextureCache.h"

namespace eng {
namespace {
Texture::ReleaseHook gReleaseHook = nullptr;

bool allOpaque(const Image& image) {
    const std::size_t bytes =
        static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4;
    if (image.rgba.size() != bytes) return false;  // no pixels: transparent until drawn into
    for (std::size_t i = 3; i < bytes; i += 4)
        if (image.rgba[i] != 255) return false;
    return true;
}

}  // namespace

Texture* Texture::createWithImage(Image image, std::string name) {
    return makeAutoreleased<Texture>(std::move(image), std::move(name));
}

Texture* Texture::createDecoding(int width, int height, PendingImage pixels, std::string name) {
    return makeAutoreleased<Texture>(width, height, std::move(pixels), std::move(name));
}

std::shared_ptr<DecodedImage> Texture::examine(Image image) {
    auto decoded = std::make_shared<DecodedImage>();
    decoded->opaque = allOpaque(image);
    decoded->image = std::move(image);
    return decoded;
}

bool Texture::init(int width, int height, PendingImage pixels, std::string name) {
    if (width <= 0 || height <= 0 || !pixels.valid()) return false;
    width_ = width;
    height_ = height;
    pending_ = std::move(pixels);
    name_ = std::move(name);
    return true;
}

void Texture::takePending() const {
    // Only this texture holds the pixels: they are moved, not copied.
    const std::shared_ptr<DecodedImage> decoded = pending_.get();
    pending_ = {};
    if (!decoded || decoded->image.width != width_ || decoded->image.height != height_) {
        log::warn("cannot load picture \"" + name_ + "\"");
        return;
    }
    opaque_ = decoded->opaque;
    image_ = std::move(decoded->image);
}

bool Texture::init(Image image, std::string name) {
    if (image.empty()) return false;
    width_ = image.width;
    height_ = image.height;
    opaque_ = allOpaque(image);
    image_ = std::move(image);
    name_ = std::move(name);
    return true;
}

void Texture::setReleaseHook(ReleaseHook hook) {
    gReleaseHook = hook;
}

Texture::~Texture() {
    if (cache_) cache_->forget(name_, this);
    if (gpuHandle != 0 && gReleaseHook) gReleaseHook(gpuHandle);
}

}  // namespace eng
