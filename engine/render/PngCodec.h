#pragma once

#include <optional>
#include <string>
#include <utility>

#include "engine/render/Texture.h"

namespace eng {

// Reads a PNG of any colour type as straight-alpha RGBA. A missing,
// truncated or corrupt file gives an empty image; nothing is thrown.
Image decodePng(const std::string& path);

// The pixel size a PNG's header gives, read without decoding; none when the
// file is missing, is no PNG, is cut short or is larger than the decoder
// takes. Damage inside the file shows only when it is decoded.
std::optional<std::pair<int, int>> pngSize(const std::string& path);

// Writes straight-alpha RGBA as a PNG with alpha. The file is replaced
// atomically, so a crash leaves either the old or the new picture.
bool encodePng(const Image& image, const std::string& path);

}  // namespace eng
