#pragma once

#include <initializer_list>
#include <span>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "engine/nodes/Node.h"

namespace kit {

// One finger carrying one piece: pick it on touch-began, let it follow on
// touch-moved until its probe (an invisible box that travels with it, or the
// piece itself) meets a target, then snap it there or, when the finger lifts
// first, send it home. Only a piece the finger actually picked is ever
// carried or placed: a swipe that began on empty space carries nothing.
class DragAndDrop {
public:
    static constexpr int kNoTarget = -1;

    // Starts carrying `piece`; `probe` moves with it and is what must meet a
    // target (the piece itself when null). Home is where the piece is now.
    void pick(eng::Node* piece, eng::Node* probe = nullptr);
    bool carrying() const { return piece_ != nullptr; }
    eng::Node* piece() const { return piece_.get(); }
    eng::Vec2 home() const { return home_; }

    // Moves the piece and its probe to `point` (in the piece's parent's
    // coordinates). Returns the index of the first target whose box the
    // probe's box meets (boxes compared on screen), or kNoTarget. A null
    // target is one out of play: it keeps its index and is never met.
    int follow(eng::Vec2 point, std::span<eng::Node* const> targets);
    int follow(eng::Vec2 point, std::initializer_list<eng::Node*> targets) {
        return follow(point, std::span<eng::Node* const>(targets.begin(), targets.size()));
    }

    // Ends the carry with the piece at `point` (its parent's coordinates).
    void snapTo(eng::Vec2 point);
    // Ends the carry with the piece where it is.
    void drop();
    // Ends the carry with the piece back home at once.
    void returnHome();

private:
    eng::RefPtr<eng::Node> piece_;
    eng::RefPtr<eng::Node> probe_;
    eng::Vec2 home_;
};

// A node's box in window coordinates.
eng::Rect screenBox(const eng::Node& node);

}  // namespace kit
