#pragma once

#include <algorithm>
#include <cstdint>

namespace eng {

// A rectangle of whole pixels of a render target, from its bottom-left
// corner as GL counts them; right and top edges exclusive.
struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;

    constexpr int right() const { return x + width; }
    constexpr int top() const { return y + height; }
    constexpr bool empty() const { return width <= 0 || height <= 0; }
    constexpr int64_t area() const {
        return empty() ? 0 : static_cast<int64_t>(width) * static_cast<int64_t>(height);
    }
    constexpr bool intersects(const PixelRect& o) const {
        return !empty() && !o.empty() && x < o.right() && o.x < right() && y < o.top() &&
               o.y < top();
    }
    constexpr bool contains(const PixelRect& o) const {
        return o.empty() || (x <= o.x && y <= o.y && o.right() <= right() && o.top() <= top());
    }
    constexpr bool operator==(const PixelRect&) const = default;
};

// The pixels both cover (empty when they do not meet).
constexpr PixelRect intersection(const PixelRect& a, const PixelRect& b) {
    const int left = std::max(a.x, b.x), bottom = std::max(a.y, b.y);
    const int right = std::min(a.right(), b.right()), top = std::min(a.top(), b.top());
    return {left, bottom, std::max(0, right - left), std::max(0, top - bottom)};
}

// The smallest rectangle around both; an empty one adds nothing.
constexpr PixelRect boundingBox(const PixelRect& a, const PixelRect& b) {
    if (a.empty()) return b;
    if (b.empty()) return a;
    const int left = std::min(a.x, b.x), bottom = std::min(a.y, b.y);
    return {left, bottom, std::max(a.right(), b.right()) - left,
            std::max(a.top(), b.top()) - bottom};
}

}  // namespace eng
