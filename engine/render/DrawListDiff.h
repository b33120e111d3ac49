#pragma once

#include "engine/render/DamageRegion.h"
#include "engine/render/DrawList.h"

namespace eng {

// Adds to `damage` every pixel that `after` may draw differently from
// `before`. Items are lined up by key, keeping their order; an item without
// an equal counterpart damages where it draws, in either frame. A pixel that
// no such item touches meets the same items in the same order in both
// frames, so it comes out the same.
void addChangedPixels(const DrawList& before, const DrawList& after, DamageRegion& damage);

}  // namespace eng
