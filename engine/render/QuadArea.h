#pragma once

#include "engine/render/PixelRect.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace eng {

// Every pixel whose centre the quad may cover.
PixelRect pixelsUnder(const QuadCommand& quad);

// Every pixel where the quad may show the picture's `texels` (rows as the
// picture keeps them, as its texture coordinates count them), filtering
// included; every pixel under it when that cannot be told.
PixelRect pixelsShowing(const QuadCommand& quad, const PixelBox& texels, int width, int height);

// The whole pixels whose centres a quad lined up with the window's axes
// (its picture too) samples only within the picture's `texels`; empty for a
// turned or skewed quad, or one that shows none of them.
PixelRect pixelsSamplingOnly(const QuadCommand& quad, const PixelBox& texels, int width,
                             int height);

// The area in pixels of the part of a quad inside `clip`: what drawing it
// there fills.
double coveredArea(const QuadCommand& quad, const PixelRect& clip);

}  // namespace eng
