#pragma once

#include "engine/render/Texture.h"

namespace eng {

// The largest rectangle of a picture whose texels all have full alpha,
// less one texel on each side: a filtered sample anywhere inside it mixes
// only such texels. Empty when the picture has no such part of at least
// `minTexels`, or no pixels.
PixelBox opaqueInside(const Image& image, int minTexels);

}  // namespace eng
