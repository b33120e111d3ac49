/*
 * Decides, frame by frame, whether the leading items of a draw list have stood still long enough
 * to be kept as a picture. update() counts steady frames, answers Fill once, then Copy for as long
 * as the cached ops all stay unchanged; a shorter match drops the picture and starts the count
 * again. framebuffer() makes the picture only when it is asked for.
 */
#include "engine/render/BackgroundCache.h"

#include <algorithm>

#include "engine/render/GlObjects.h"
#include "engine/render/QuadArea.h"

namespace eng {
namespace {

// The items at the start of both frames that draw the same, before any
// other op (a scissor, a clip, a colour mask): they need no state to be
// drawn again anywhere.
std::size_t unchangedLeadingItems(const DrawList& before, const DrawList& now) {
    std::size_t count = 0;
    const std::size_t most = std::min(before.ops().size(), now.ops().size());
    for (; count < most; ++count) {
        const DrawList::Op& a = before.ops()[count];
        const DrawList::Op& b = now.ops()[count];
        if (a.kind != DrawList::OpKind::Item || b.kind != DrawList::OpKind::Item) break;
        if (!DrawList::sameDrawing(before, before.items()[a.item], now, now.items()[b.item])) break;
    }
    return count;
}

// Counts overdraw, so two quads that each cover the whole frame give 2.0. It reads op.item without
// checking the kind, so `ops` may only span leading items, as counted by unchangedLeadingItems().
double filledScreens(const DrawList& list, std::size_t ops) {
    double filled = 0;
    for (std::size_t i = 0; i < ops; ++i) {
        const DrawList::Item& item = list.items()[list.ops()[i].item];
        if (item.clears) filled += static_cast<double>(item.bounds.area());
        for (std::size_t q = item.firstQuad; q < item.firstQuad + item.quadCount; ++q)
            filled += coveredArea(list.quad(q), item.state.scissor);
    }
    return filled / static_cast<double>(std::max<int64_t>(list.frame().area(), 1));
}

}  // namespace

BackgroundCache::Use BackgroundCache::update(const DrawList& before, const DrawList& now,
                                             double redrawnShare) {
    const bool sameFrame = before.frame() == now.frame();
    // A frame of another size counts as nothing steady, which also drops a picture made at the old
    // size.
    const std::size_t steady = sameFrame ? unchangedLeadingItems(before, now) : 0;
    if (ops_ > 0 && steady >= ops_) return Use::Copy;
    if (ops_ > 0) drop();
    if (steady == 0) {
        steadyFrames_ = 0;
        return Use::None;
    }
    // What stayed the same all along.
    steadyOps_ = steadyFrames_ == 0 ? steady : std::min(steadyOps_, steady);
    steadyRedrawn_ = (steadyFrames_ == 0 ? 0 : steadyRedrawn_) + redrawnShare;
    ++steadyFrames_;
    // At 30 steady frames the redrawn shares must sum to about 3, a tenth of the frame each on
    // average.
    if (steadyFrames_ < kSteadyFrames ||
        steadyRedrawn_ < kWorthRedrawnShare * static_cast<double>(steadyFrames_) ||
        filledScreens(now, steadyOps_) < kWorthScreens)
        return Use::None;
    ops_ = steadyOps_;
    return Use::Fill;
}

gl::GlFramebuffer* BackgroundCache::framebuffer(const PixelRect& frame) {
    if (!framebuffer_) {
        texture_ = Texture::createWithImage(Image{frame.width, frame.height, {}}, "background");
        if (texture_) framebuffer_ = std::make_unique<gl::GlFramebuffer>(*texture_);
    }
    // An incomplete framebuffer stays held, so later calls return null without building it again
    // until drop().
    return framebuffer_ && framebuffer_->complete() ? framebuffer_.get() : nullptr;
}

void BackgroundCache::drop() {
    // The framebuffer was built on the texture, so it goes first.
    framebuffer_.reset();
    texture_.reset();
    ops_ = 0;
    steadyOps_ = 0;
    steadyFrames_ = 0;
    steadyRedrawn_ = 0;
}

}  // namespace eng
