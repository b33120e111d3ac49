#pragma once

#include "engine/render/Texture.h"

namespace eng {

// A large rectangle of a picture whose texels all have full alpha, less one
// texel on each side: a filtered sample anywhere inside it mixes only such
// texels. It is the largest made of whole blocks of `blockSide` texels
// (larger blocks find it sooner, a little smaller). Empty when the picture
// has no such part of at least `minTexels`, or no pixels.
PixelBox opaqueInside(const Image& image, int minTexels, int blockSide);

}  // namespace eng
