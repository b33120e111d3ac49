#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/render/PixelRect.h"

namespace eng {

// What changed in a frame since the frame before: a few rectangles that do
// not overlap. Rectangles that meet become their bounding box; past
// kMaxRects the pair whose box adds the least area is merged; once they
// cover most of the frame, the whole frame counts as changed (drawing it in
// one go then costs about the same, and less than many pieces).
class DamageRegion {
public:
    static constexpr std::size_t kMaxRects = 8;
    static constexpr double kWholeFrameShare = 0.7;

    // No damage, in a frame of this size.
    void reset(PixelRect frame);
    // Adds a rectangle, cut to the frame.
    void add(const PixelRect& rect);
    void addWholeFrame();

    bool empty() const { return rects_.empty(); }
    bool wholeFrame() const { return rects_.size() == 1 && rects_.front() == frame_; }
    const std::vector<PixelRect>& rects() const { return rects_; }
    int64_t area() const;
    const PixelRect& frame() const { return frame_; }

private:
    void insert(PixelRect rect);
    void mergeCheapestPair();

    PixelRect frame_;
    std::vector<PixelRect> rects_;
};

}  // namespace eng
