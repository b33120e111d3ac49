#pragma once

#include <cstddef>
#include <memory>

#include "engine/base/Ref.h"
#include "engine/render/DrawList.h"
#include "engine/render/Texture.h"

namespace eng {
namespace gl {
class GlFramebuffer;
}

// The still background of a frame drawn only in parts: the leading items
// that stayed the same for a while, drawn once into a picture of the
// frame's size. A changed rectangle then starts from a copy of that picture
// instead of drawing every layer of the background again. It is worth its
// memory (a frame's worth) only when those items fill the frame more than
// once over and the frames draw much of it again; it goes as soon as any of
// them changes.
class BackgroundCache {
public:
    // Frames the leading items must stay the same before they are cached.
    static constexpr int kSteadyFrames = 30;
    // Screens of pixels the leading items must fill to be worth a cache.
    static constexpr double kWorthScreens = 1.5;
    // The share of the frame the steady frames must draw again, on average.
    static constexpr double kWorthRedrawnShare = 0.1;

    enum class Use {
        None,  // draw every item
        Fill,  // draw the cached items into the cache first, then use it
        Copy   // start each changed rectangle from the cache
    };
    // What this frame does with the cache, given the frame before and the
    // share of the frame it draws again; asked only of frames that draw.
    Use update(const DrawList& before, const DrawList& now, double redrawnShare);
    // The leading ops the cache holds.
    std::size_t ops() const { return ops_; }
    // The cache's framebuffer, made at the frame's size; null when it
    // cannot be made.
    gl::GlFramebuffer* framebuffer(const PixelRect& frame);
    // Forgets what it holds and gives the memory back.
    void drop();

private:
    RefPtr<Texture> texture_;
    std::unique_ptr<gl::GlFramebuffer> framebuffer_;
    std::size_t ops_ = 0;  // 0: it holds nothing
    std::size_t steadyOps_ = 0;
    int steadyFrames_ = 0;
    double steadyRedrawn_ = 0;  // shares of the frame, summed over the steady frames
};

}  // namespace eng
