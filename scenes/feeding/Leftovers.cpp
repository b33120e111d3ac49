/*
 * Samples a food's opacity on a regular grid once, then lets each bite lower the stored values, so
 * later questions need no pixels. The points and their starting total come from take(), which must
 * run first and starts everything afresh on a new call. The queries share one threshold for what
 * still shows, except share(), which sums opacities however faint.
 */
#include "scenes/feeding/Leftovers.h"

#include <algorithm>
#include <memory>

#include "scenes/feeding/PictureOpacity.h"

namespace feeding {

namespace {
// Below this the food cannot be told from what lies behind it.
constexpr float kShowing = 0.05f;
}  // namespace

void Leftovers::take(const std::vector<const eng::Sprite*>& parts, float spacing) {
    points_.clear();
    whole_ = 0;
    spacing_ = spacing;
    std::vector<std::unique_ptr<PictureOpacity>> pictures;
    for (const eng::Sprite* part : parts)
        pictures.push_back(std::make_unique<PictureOpacity>(*part));
    // Without parts the point list stays empty, so empty() is true and share() is 0, while box_
    // keeps its former value.
    if (pictures.empty()) return;
    float minX = pictures.front()->box().minX(), maxX = pictures.front()->box().maxX();
    float minY = pictures.front()->box().minY(), maxY = pictures.front()->box().maxY();
    for (const auto& picture : pictures) {
        minX = std::min(minX, picture->box().minX());
        maxX = std::max(maxX, picture->box().maxX());
        minY = std::min(minY, picture->box().minY());
        maxY = std::max(maxY, picture->box().maxY());
    }
    box_ = {minX, minY, maxX - minX, maxY - minY};
    // Points sit in the middle of their grid squares: a box from 0 to 10 with spacing 4 gets 2 and
    // 6. The spacing must be above 0, or the loops never advance.
    for (float y = minY + spacing / 2; y < maxY; y += spacing) {
        for (float x = minX + spacing / 2; x < maxX; x += spacing) {
            // The parts lie over each other: what shows through all of them.
            float clear = 1;
            // Two parts of opacity 0.5 leave 0.5 * 0.5 = 0.25 clear, so the point starts at 0.75.
            for (const auto& picture : pictures) clear *= 1 - picture->at({x, y});
            const Point point{{x, y}, 1 - clear};
            if (!shows(point)) continue;
            points_.push_back(point);
            whole_ += point.opacity;
        }
    }
}

void Leftovers::bite(const eng::Sprite& brush) {
    const PictureOpacity hole(brush);
    // Overlapping bites multiply: 0.8 under a half-solid brush becomes 0.4, then 0.2. Points stay
    // in the list even at 0.
    for (Point& point : points_)
        if (hole.box().containsPoint(point.at)) point.opacity *= 1 - hole.at(point.at);
}

bool Leftovers::shows(const Point& point) const {
    return point.opacity > kShowing;
}

bool Leftovers::empty() const {
    return std::none_of(points_.begin(), points_.end(),
                        [this](const Point& point) { return shows(point); });
}

bool Leftovers::showsWithin(const eng::Rect& box) const {
    return std::any_of(points_.begin(), points_.end(), [&](const Point& point) {
        return shows(point) && box.containsPoint(point.at);
    });
}

float Leftovers::share() const {
    // Guards the division when nothing was taken or no point showed.
    if (whole_ <= 0) return 0;
    float left = 0;
    for (const Point& point : points_) left += point.opacity;
    return left / whole_;
}

std::vector<Leftovers::Piece> Leftovers::pieces(int columns, int rows) const {
    struct Cell {
        eng::Vec2 sum;
        int count = 0;
        float radius = 0;
    };
    std::vector<Cell> cells(static_cast<std::size_t>(columns * rows));
    const float width = box_.size.width / static_cast<float>(columns);
    const float height = box_.size.height / static_cast<float>(rows);
    const auto cellOf = [&](eng::Vec2 at) -> Cell& {
        const int column =
            std::clamp(static_cast<int>((at.x - box_.minX()) / width), 0, columns - 1);
        // Window y grows upwards, so rows count down from maxY: in a box 100 high with two rows, a
        // point 70 above the bottom gives 30 / 50, row 0.
        const int row = std::clamp(static_cast<int>((box_.maxY() - at.y) / height), 0, rows - 1);
        return cells[static_cast<std::size_t>(row * columns + column)];
    };
    for (const Point& point : points_) {
        if (!shows(point)) continue;
        Cell& cell = cellOf(point.at);
        cell.sum += point.at;
        ++cell.count;
    }
    const auto centreOf = [](const Cell& cell) {
        return cell.sum * (1.0f / static_cast<float>(cell.count));
    };
    // The radius needs finished centres, hence a second pass; the same shows() test keeps the
    // count above 0.
    for (const Point& point : points_) {
        if (!shows(point)) continue;
        Cell& cell = cellOf(point.at);
        cell.radius = std::max(cell.radius, point.at.distance(centreOf(cell)));
    }
    std::vector<Piece> found;
    for (const Cell& cell : cells)
        // The pixels around the farthest point are the food's too.
        if (cell.count > 0) found.push_back({centreOf(cell), cell.radius + spacing_});
    return found;
}

}  // namespace feeding
