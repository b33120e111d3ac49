/*
 * Composes, inverts and applies 2D affine maps held as six floats. The default values form the
 * identity, so a fresh value changes nothing.
 */
#pragma once

#include "engine/base/Types.h"

namespace eng {

// 2D affine map: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct AffineTransform {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static constexpr AffineTransform identity() { return {}; }

    constexpr Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }

    // (this * other) applies `other` first, then `this`.
    constexpr AffineTransform operator*(const AffineTransform& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }

    AffineTransform inverse() const {
        // A map that flattens the plane has no inverse, so identity stands in and no division by
        // zero happens. With a = d = 2 and tx = 10, det is 4 and the result has a = d = 0.5, tx =
        // -5, taking 16 back to 3.
        const float det = a * d - b * c;
        if (det == 0.0f) return identity();
        const float inv = 1.0f / det;
        return {
            d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
    }

    // The axis-aligned box around `r` after this transform.
    Rect applyToRect(const Rect& r) const {
        const Vec2 p[4] = {apply({r.minX(), r.minY()}), apply({r.maxX(), r.minY()}),
                           apply({r.minX(), r.maxY()}), apply({r.maxX(), r.maxY()})};
        // Rotation or a negative scale can make any corner the extreme one, so all four are
        // compared.
        float minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
        for (const Vec2& q : p) {
            minX = std::min(minX, q.x);
            maxX = std::max(maxX, q.x);
            minY = std::min(minY, q.y);
            maxY = std::max(maxY, q.y);
        }
        return {minX, minY, maxX - minX, maxY - minY};
    }
};

}  // namespace eng
