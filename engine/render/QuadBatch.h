#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/base/Types.h"
#include "engine/render/Renderer.h"

namespace eng {

struct QuadVertex {
    float x, y;
    float u, v;
    uint8_t r, g, b, a;
};

// Quads waiting to be drawn, in submission order, grouped into runs of equal
// texture and blend function: each run becomes one draw call.
class QuadBatch {
public:
    // Keeps vertex indices within 16 bits, which GLES 2 requires.
    static constexpr std::size_t kMaxQuads = 8192;

    struct Run {
        uint32_t texture = 0;
        BlendFunc blend;
        std::size_t firstQuad = 0;
        std::size_t quadCount = 0;
    };

    void add(const QuadCommand& quad, uint32_t texture);
    bool full() const { return quadCount() >= kMaxQuads; }
    bool empty() const { return runs_.empty(); }
    std::size_t quadCount() const { return vertices_.size() / 4; }
    const std::vector<QuadVertex>& vertices() const { return vertices_; }
    const std::vector<Run>& runs() const { return runs_; }
    void clear();

private:
    std::vector<QuadVertex> vertices_;
    std::vector<Run> runs_;
};

}  // namespace eng
