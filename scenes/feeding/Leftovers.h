#pragma once

#include <vector>

#include "engine/base/Types.h"

namespace eng {
class Sprite;
}  // namespace eng

namespace feeding {

// What a food still shows of itself in a still picture that bites cut holes
// into: points a few pixels apart over the food, each with the food's
// opacity there, lowered by every bite as the hole-cutting blend lowers the
// picture's alpha. It tells when nothing is left and where the rest lies.
class Leftovers {
public:
    // The rest of the food in one cell of a grid over its box: the middle
    // of what is left there and the radius around it that takes all of it
    // (window pixels).
    struct Piece {
        eng::Vec2 centre;
        float radius = 0;
    };

    // The food made of `parts` (pictures as they lie now, one over the
    // other), points `spacing` window pixels apart.
    void take(const std::vector<const eng::Sprite*>& parts, float spacing);
    // A bite of `brush` as it lies now.
    void bite(const eng::Sprite& brush);

    bool empty() const;
    // The food's box on the window.
    const eng::Rect& box() const { return box_; }
    // Whether any of the food shows within a box (window pixels).
    bool showsWithin(const eng::Rect& box) const;
    // How much of the food shows, 1 for all of it.
    float share() const;
    // What is left, cell by cell of `columns` x `rows` over the food's box,
    // the top row first.
    std::vector<Piece> pieces(int columns, int rows) const;

private:
    struct Point {
        eng::Vec2 at;
        float opacity;
    };
    bool shows(const Point& point) const;

    std::vector<Point> points_;
    float whole_ = 0;
    float spacing_ = 1;
    eng::Rect box_;
};

}  // namespace feeding
