/*
 * Collects changed rectangles into a short list without overlaps. add() cuts to the frame, lets
 * insert() absorb what the rectangle meets, merges down to kMaxRects and last checks the total
 * area, which is a plain sum only because nothing overlaps. reset() must set the frame first.
 */
#include "engine/render/DamageRegion.h"

#include <limits>

namespace eng {

void DamageRegion::reset(PixelRect frame) {
    frame_ = frame;
    rects_.clear();
}

void DamageRegion::addWholeFrame() {
    rects_.assign(1, frame_);
}

int64_t DamageRegion::area() const {
    int64_t total = 0;
    for (const PixelRect& rect : rects_) total += rect.area();
    return total;
}

void DamageRegion::add(const PixelRect& rect) {
    const PixelRect cut = intersection(rect, frame_);
    if (cut.empty() || wholeFrame()) return;
    insert(cut);
    while (rects_.size() > kMaxRects) mergeCheapestPair();
    if (static_cast<double>(area()) > kWholeFrameShare * static_cast<double>(frame_.area()))
        addWholeFrame();
}

// Swallows every rectangle the new one meets, growing it by each, so the
// list never overlaps.
void DamageRegion::insert(PixelRect rect) {
    for (std::size_t i = 0; i < rects_.size();) {
        if (rects_[i].contains(rect)) return;
        if (rects_[i].intersects(rect)) {
            rect = boundingBox(rect, rects_[i]);
            rects_.erase(rects_.begin() + static_cast<std::ptrdiff_t>(i));
            // The grown box may now meet rectangles already passed over, so the search starts
            // again.
            i = 0;
            continue;
        }
        ++i;
    }
    rects_.push_back(rect);
}

// Needs at least two rectangles. Two 10x10 squares side by side with a gap of 10 have a 30x10 box,
// so merging them adds 300 - 200 = 100.
void DamageRegion::mergeCheapestPair() {
    std::size_t first = 0, second = 1;
    int64_t cheapest = std::numeric_limits<int64_t>::max();
    for (std::size_t i = 0; i < rects_.size(); ++i) {
        for (std::size_t j = i + 1; j < rects_.size(); ++j) {
            const int64_t added =
                boundingBox(rects_[i], rects_[j]).area() - rects_[i].area() - rects_[j].area();
            if (added < cheapest) {
                cheapest = added;
                first = i;
                second = j;
            }
        }
    }
    const PixelRect merged = boundingBox(rects_[first], rects_[second]);
    // `second` is the larger index, so erasing it first leaves `first` valid.
    rects_.erase(rects_.begin() + static_cast<std::ptrdiff_t>(second));
    rects_.erase(rects_.begin() + static_cast<std::ptrdiff_t>(first));
    insert(merged);
}

}  // namespace eng
