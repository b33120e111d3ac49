#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"

namespace eng {

// A picture in memory: straight-alpha RGBA rows, top row first.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
    bool empty() const { return width <= 0 || height <= 0; }
};

// A texture keeps its pixels until a renderer uploads them; the renderer then
// owns the GPU handle through `gpuHandle` and frees it via the release hook.
class Texture : public Ref {
public:
    static Texture* createWithImage(Image image, std::string name = {});
    bool init(Image image, std::string name);

    Size pixelSize() const { return {static_cast<float>(width_), static_cast<float>(height_)}; }
    int width() const { return width_; }
    int height() const { return height_; }
    const std::string& name() const { return name_; }
    const Image& image() const { return image_; }
    // Every pixel has full alpha (known from the pixels it was made with):
    // drawn at full opacity it needs no blending.
    bool isOpaque() const { return opaque_; }
    void dropPixels() {
        image_.rgba.clear();
        image_.rgba.shrink_to_fit();
    }

    uint32_t gpuHandle = 0;
    // Called from the destructor so a renderer can delete its GPU object.
    using ReleaseHook = void (*)(uint32_t handle);
    static void setReleaseHook(ReleaseHook hook);

protected:
    ~Texture() override;

private:
    Image image_;
    int width_ = 0;
    int height_ = 0;
    bool opaque_ = false;
    std::string name_;
};

}  // namespace eng
