/*
 * Plain size arithmetic for fitting pictures and windows, in which each function that divides
 * turns away empty divisors first.
 */
#include "engine/platform/WindowFit.h"

#include <algorithm>
#include <cmath>

namespace eng {

Vec2 Letterbox::toPicture(Vec2 framePoint, Size picture) const {
    if (width <= 0 || height <= 0) return {};
    return {(framePoint.x - x) * picture.width / width,
            (framePoint.y - y) * picture.height / height};
}

Letterbox fitPicture(Size picture, Size frame) {
    if (picture.width <= 0 || picture.height <= 0) return {};
    // The smaller ratio is the one that still fits: a 100x200 picture in a 300x400 frame scales by
    // 2 to 200x400 and lands at x = 50.
    const float scale = std::min(frame.width / picture.width, frame.height / picture.height);
    const float width = picture.width * scale;
    const float height = picture.height * scale;
    return {(frame.width - width) / 2, (frame.height - height) / 2, width, height};
}

Size portraitFrame(Size window) {
    if (window.width <= 0 || window.height <= 0) return window;
    // A 1000x800 window gives a 600x800 frame; the lower limit of 1 keeps a window one pixel high
    // from getting width 0.
    const float widest = std::max(1.0f, std::floor(window.height * kWidestAspect));
    return {std::min(window.width, widest), window.height};
}

Size fitWindow(Size requested, Size available) {
    if (requested.width <= 0 || requested.height <= 0) return requested;
    const float scale =
        std::min({1.0f, available.width / requested.width, available.height / requested.height});
    if (scale <= 0) return requested;
    return {std::max(1.0f, std::floor(requested.width * scale)),
            std::max(1.0f, std::floor(requested.height * scale))};
}

}  // namespace eng
