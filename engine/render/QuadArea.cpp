#include "engine/render/QuadArea.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

namespace eng {
namespace {

// A quad cut by the four sides of a rectangle has at most eight corners.
constexpr std::size_t kMaxCorners = 8;

struct Polygon {
    std::array<Vec2, kMaxCorners + 1> corners;
    std::size_t count = 0;
};

// Keeps the part of `polygon` where `inside` holds; `cross` finds where an
// edge meets the dividing line.
template <class Inside, class Cross>
Polygon cut(const Polygon& polygon, Inside inside, Cross cross) {
    Polygon kept;
    for (std::size_t i = 0; i < polygon.count; ++i) {
        const Vec2 from = polygon.corners[i];
        const Vec2 to = polygon.corners[(i + 1) % polygon.count];
        const bool fromIn = inside(from), toIn = inside(to);
        if (fromIn && kept.count < kMaxCorners) kept.corners[kept.count++] = from;
        if (fromIn != toIn && kept.count < kMaxCorners)
            kept.corners[kept.count++] = cross(from, to);
    }
    return kept;
}

Vec2 atX(Vec2 a, Vec2 b, float x) {
    const float t = (x - a.x) / (b.x - a.x);
    return {x, a.y + (b.y - a.y) * t};
}

Vec2 atY(Vec2 a, Vec2 b, float y) {
    const float t = (y - a.y) / (b.y - a.y);
    return {a.x + (b.x - a.x) * t, y};
}

// Whole pixels whose centres lie between two window coordinates.
bool centresBetween(float a, float b, int& first, int& count) {
    constexpr float kLimit = 1 << 24;
    const float low = std::min(a, b), high = std::max(a, b);
    if (!(low > -kLimit && high < kLimit)) return false;
    first = static_cast<int>(std::ceil(low - 0.5f));
    count = static_cast<int>(std::floor(high - 0.5f)) - first + 1;
    return count > 0;
}

}  // namespace

PixelRect pixelsUnder(const QuadCommand& quad) {
    float minX = quad.corners[0].x, maxX = minX, minY = quad.corners[0].y, maxY = minY;
    for (const Vec2& corner : quad.corners) {
        minX = std::min(minX, corner.x);
        maxX = std::max(maxX, corner.x);
        minY = std::min(minY, corner.y);
        maxY = std::max(maxY, corner.y);
    }
    // Far-off or broken corners cover nothing a frame can hold.
    constexpr float kLimit = 1 << 24;
    if (!(minX > -kLimit && maxX < kLimit && minY > -kLimit && maxY < kLimit)) return {};
    const int left = static_cast<int>(std::floor(minX));
    const int bottom = static_cast<int>(std::floor(minY));
    return {left, bottom, static_cast<int>(std::ceil(maxX)) - left,
            static_cast<int>(std::ceil(maxY)) - bottom};
}

PixelRect pixelsSamplingOnly(const QuadCommand& quad, const PixelBox& texels, int width,
                             int height) {
    const Vec2* c = quad.corners;
    const Vec2* uv = quad.uv;
    const bool upright = c[0].y == c[1].y && c[2].y == c[3].y && c[0].x == c[2].x &&
                         c[1].x == c[3].x && uv[0].y == uv[1].y && uv[2].y == uv[3].y &&
                         uv[0].x == uv[2].x && uv[1].x == uv[3].x;
    if (!upright || texels.empty() || width <= 0 || height <= 0 || uv[1].x == uv[0].x ||
        uv[2].y == uv[0].y)
        return {};
    // Where along its sides the quad shows the texels' edges, kept within it.
    const auto along = [](float at, float from, float to) {
        return std::clamp((at - from) / (to - from), 0.0f, 1.0f);
    };
    const auto w = static_cast<float>(width), h = static_cast<float>(height);
    const float s0 = along(static_cast<float>(texels.left) / w, uv[0].x, uv[1].x);
    const float s1 = along(static_cast<float>(texels.right) / w, uv[0].x, uv[1].x);
    const float t0 = along(static_cast<float>(texels.top) / h, uv[0].y, uv[2].y);
    const float t1 = along(static_cast<float>(texels.bottom) / h, uv[0].y, uv[2].y);
    const auto xAt = [&](float s) { return (1 - s) * c[0].x + s * c[1].x; };
    const auto yAt = [&](float t) { return (1 - t) * c[0].y + t * c[2].y; };
    PixelRect pixels;
    if (!centresBetween(xAt(s0), xAt(s1), pixels.x, pixels.width) ||
        !centresBetween(yAt(t0), yAt(t1), pixels.y, pixels.height))
        return {};
    return pixels;
}

// A quad maps its texture coordinates onto the window affinely: from three
// corners, where each texture point lands.
PixelRect pixelsShowing(const QuadCommand& quad, const PixelBox& texels, int width, int height) {
    const PixelRect under = pixelsUnder(quad);
    if (texels.empty() || width <= 0 || height <= 0) return {};
    const Vec2 du1 = quad.uv[1] - quad.uv[0], du2 = quad.uv[2] - quad.uv[0];
    const Vec2 dp1 = quad.corners[1] - quad.corners[0], dp2 = quad.corners[2] - quad.corners[0];
    const float det = du1.x * du2.y - du2.x * du1.y;
    if (std::abs(det) < 1e-12f) return under;
    // The filter reads one texel beyond each side.
    constexpr int kFilterReach = 1;
    const float u0 = static_cast<float>(texels.left - kFilterReach) / static_cast<float>(width);
    const float u1 = static_cast<float>(texels.right + kFilterReach) / static_cast<float>(width);
    const float v0 = static_cast<float>(texels.top - kFilterReach) / static_cast<float>(height);
    const float v1 = static_cast<float>(texels.bottom + kFilterReach) / static_cast<float>(height);
    QuadCommand box;
    int corner = 0;
    for (const float u : {u0, u1}) {
        for (const float v : {v0, v1}) {
            // (u, v) = uv[0] + a du1 + b du2, so the point is corners[0] + a dp1 + b dp2.
            const Vec2 d{u - quad.uv[0].x, v - quad.uv[0].y};
            const float a = (d.x * du2.y - du2.x * d.y) / det;
            const float b = (du1.x * d.y - d.x * du1.y) / det;
            box.corners[corner++] = quad.corners[0] + dp1 * a + dp2 * b;
        }
    }
    PixelRect showing = pixelsUnder(box);
    // A pixel more around for the rounding of the map.
    showing = {showing.x - 1, showing.y - 1, showing.width + 2, showing.height + 2};
    return intersection(showing, under);
}

double coveredArea(const QuadCommand& quad, const PixelRect& clip) {
    if (clip.empty()) return 0;
    // Corners come bottom-left, bottom-right, top-left, top-right: round the
    // edge they go bottom-left, bottom-right, top-right, top-left.
    Polygon p;
    p.corners = {quad.corners[0], quad.corners[1], quad.corners[3], quad.corners[2]};
    p.count = 4;
    const auto left = static_cast<float>(clip.x), right = static_cast<float>(clip.right());
    const auto bottom = static_cast<float>(clip.y), top = static_cast<float>(clip.top());
    p = cut(
        p, [&](Vec2 v) { return v.x >= left; }, [&](Vec2 a, Vec2 b) { return atX(a, b, left); });
    p = cut(
        p, [&](Vec2 v) { return v.x <= right; }, [&](Vec2 a, Vec2 b) { return atX(a, b, right); });
    p = cut(
        p, [&](Vec2 v) { return v.y >= bottom; },
        [&](Vec2 a, Vec2 b) { return atY(a, b, bottom); });
    p = cut(
        p, [&](Vec2 v) { return v.y <= top; }, [&](Vec2 a, Vec2 b) { return atY(a, b, top); });
    double twiceArea = 0;
    for (std::size_t i = 0; i < p.count; ++i) {
        const Vec2 a = p.corners[i], b = p.corners[(i + 1) % p.count];
        twiceArea += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
    }
    return std::abs(twiceArea) / 2;
}

}  // namespace eng
