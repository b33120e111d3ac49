/*
 * Keeps the piece being carried, the probe that tests for targets and the place to go back to. A
 * carry starts with a pick, is moved by each follow and ends when both references are let go;
 * until the next pick, following does nothing and reports no target.
 */
#include "scenes/common/DragAndDrop.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/Intervals.h"

namespace kit {

// Takes the upright box around all four converted corners, so a turned node is covered too: 100 by
// 20 turned by 90 degrees gives 20 by 100.
eng::Rect screenBox(const eng::Node& node) {
    const eng::Size size = node.getContentSize();
    const eng::Vec2 corners[4] = {node.convertToWorldSpace({0, 0}),
                                  node.convertToWorldSpace({size.width, 0}),
                                  node.convertToWorldSpace({0, size.height}),
                                  node.convertToWorldSpace({size.width, size.height})};
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const eng::Vec2& c : corners) {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

void DragAndDrop::pick(eng::Node* piece, eng::Node* probe) {
    piece_ = piece;
    probe_ = probe ? probe : piece;
    // A null piece starts no carry and leaves the old home as it was.
    if (piece) home_ = piece->getPosition();
}

int DragAndDrop::follow(eng::Vec2 point, std::span<eng::Node* const> targets) {
    if (!piece_) return kNoTarget;
    piece_->setPosition(point);
    // The probe may have another parent than the piece, so the point goes through world
    // coordinates into the probe's own.
    if (probe_.get() != piece_.get()) {
        const eng::Node* parent = piece_->getParent();
        const eng::Node* probeParent = probe_->getParent();
        const eng::Vec2 world = parent ? parent->convertToWorldSpace(point) : point;
        probe_->setPosition(probeParent ? probeParent->convertToNodeSpace(world) : world);
    }
    const eng::Rect probeBox = screenBox(*probe_);
    for (std::size_t i = 0; i < targets.size(); ++i)
        if (targets[i] && probeBox.intersectsRect(screenBox(*targets[i])))
            return static_cast<int>(i);
    return kNoTarget;
}

void DragAndDrop::snapTo(eng::Vec2 point) {
    if (piece_) piece_->setPosition(point);
    drop();
}

void DragAndDrop::drop() {
    piece_.reset();
    probe_.reset();
}

void DragAndDrop::returnHome() {
    if (piece_) piece_->setPosition(home_);
    drop();
}

}  // namespace kit
