#pragma once

#include <cstddef>
#include <vector>

#include "engine/nodes/Node.h"
#include "engine/render/Texture.h"

namespace eng {

// Filled round dots in the node's coordinates, drawn in the order added.
// Every dot is a quad of one soft-edged disc texture, so a node's dots draw
// in a single batch.
class DrawNode : public Node {
public:
    static DrawNode* create();
    bool init() override;

    void drawDot(Vec2 centre, float radius, Color4F colour);
    void clear() { dots_.clear(); }
    std::size_t dotCount() const { return dots_.size(); }

protected:
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

private:
    struct Dot {
        Vec2 centre;
        float radius;
        Color4B colour;
    };
    std::vector<Dot> dots_;
    RefPtr<Texture> disc_;
};

}  // namespace eng
