#pragma once

#include <string>

#include "engine/render/Texture.h"
#include "engine/text/Font.h"

namespace eng {

// Lays out and draws text with a face whose size is already set (see
// Font::render for the picture it makes). Sides are clipped to `maxSide`.
Image rasterizeText(FT_FaceRec_* face, const std::string& utf8, TextAlignment alignment,
                    int maxSide);

}  // namespace eng
