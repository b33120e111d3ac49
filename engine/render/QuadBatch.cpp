/*
 * Packs quads into one vertex list, four vertices each, and opens a new run when texture or blend
 * differs from the last run's: textures A, A, B, A make three runs.
 */
#include "engine/render/QuadBatch.h"

namespace eng {

void QuadBatch::add(const QuadCommand& quad, uint32_t texture) {
    if (runs_.empty() || runs_.back().texture != texture || runs_.back().blend != quad.blend)
        runs_.push_back({texture, quad.blend, quadCount(), 0});
    ++runs_.back().quadCount;
    const Color4B c = quad.color;
    for (int i = 0; i < 4; ++i)
        vertices_.push_back(
            {quad.corners[i].x, quad.corners[i].y, quad.uv[i].x, quad.uv[i].y, c.r, c.g, c.b, c.a});
}

void QuadBatch::clear() {
    vertices_.clear();
    runs_.clear();
}

}  // namespace eng
