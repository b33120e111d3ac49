#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace eng {

struct Vec2 {
    float x = 0;
    float y = 0;

    constexpr Vec2() = default;
    constexpr Vec2(float px, float py) : x(px), y(py) {}

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2& operator+=(Vec2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    constexpr bool operator==(const Vec2&) const = default;
    float length() const { return std::hypot(x, y); }
    float distance(Vec2 o) const { return (*this - o).length(); }
};

struct Size {
    float width = 0;
    float height = 0;

    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    constexpr bool operator==(const Size&) const = default;
};

// Axis-aligned rectangle; edges count as inside so that touching boxes meet.
struct Rect {
    Vec2 origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}

    constexpr float minX() const { return origin.x; }
    constexpr float maxX() const { return origin.x + size.width; }
    constexpr float minY() const { return origin.y; }
    constexpr float maxY() const { return origin.y + size.height; }
    constexpr float midX() const { return origin.x + size.width * 0.5f; }
    constexpr float midY() const { return origin.y + size.height * 0.5f; }

    constexpr bool containsPoint(Vec2 p) const {
        return p.x >= minX() && p.x <= maxX() && p.y >= minY() && p.y <= maxY();
    }
    constexpr bool intersectsRect(const Rect& o) const {
        return !(maxX() < o.minX() || o.maxX() < minX() || maxY() < o.minY() || o.maxY() < minY());
    }
    constexpr bool operator==(const Rect&) const = default;
};

struct Color3B {
    uint8_t r = 255;
    uint8_t g = 255;
    uint8_t b = 255;
    constexpr bool operator==(const Color3B&) const = default;

    static constexpr Color3B white() { return {255, 255, 255}; }
    static constexpr Color3B black() { return {0, 0, 0}; }
};

struct Color4B {
    uint8_t r = 255;
    uint8_t g = 255;
    uint8_t b = 255;
    uint8_t a = 255;
    constexpr bool operator==(const Color4B&) const = default;
};

struct Color4F {
    float r = 1;
    float g = 1;
    float b = 1;
    float a = 1;
    constexpr bool operator==(const Color4F&) const = default;
};

// Blend factors use the GL enumerant values so a renderer can pass them through.
struct BlendFunc {
    uint32_t src = 0x0302;  // source alpha
    uint32_t dst = 0x0303;  // one minus source alpha
    constexpr bool operator==(const BlendFunc&) const = default;

    static constexpr uint32_t kZero = 0;
    static constexpr uint32_t kOne = 1;
    static constexpr uint32_t kSrcAlpha = 0x0302;
    static constexpr uint32_t kOneMinusSrcAlpha = 0x0303;
    static constexpr BlendFunc alphaNonPremultiplied() { return {kSrcAlpha, kOneMinusSrcAlpha}; }
    static constexpr BlendFunc alphaPremultiplied() { return {kOne, kOneMinusSrcAlpha}; }
    static constexpr BlendFunc additive() { return {kSrcAlpha, kOne}; }
    // Keeps the destination colour and removes alpha where the source is opaque.
    static constexpr BlendFunc holeCutting() { return {kZero, kOneMinusSrcAlpha}; }

    // A fully clear source pixel leaves the destination as it was: it adds
    // nothing and keeps all of what is there.
    constexpr bool keepsWhatClearPixelsCover() const {
        return (src == kSrcAlpha || src == kZero) && (dst == kOneMinusSrcAlpha || dst == kOne);
    }
};

}  // namespace eng
