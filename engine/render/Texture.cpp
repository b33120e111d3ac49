#include "engine/render/Texture.h"

namespace eng {
namespace {
Texture::ReleaseHook gReleaseHook = nullptr;
}

Texture* Texture::createWithImage(Image image, std::string name) {
    return makeAutoreleased<Texture>(std::move(image), std::move(name));
}

bool Texture::init(Image image, std::string name) {
    if (image.empty()) return false;
    width_ = image.width;
    height_ = image.height;
    image_ = std::move(image);
    name_ = std::move(name);
    return true;
}

void Texture::setReleaseHook(ReleaseHook hook) {
    gReleaseHook = hook;
}

Texture::~Texture() {
    if (gpuHandle != 0 && gReleaseHook) gReleaseHook(gpuHandle);
}

}  // namespace eng
