#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/render/Texture.h"

namespace eng {

// Pictures stored inside text files: base64 of PNG bytes, either plain or
// gzip / zlib compressed. Whitespace in the base64 text is ignored. On failure
// returns nothing and says why in `error` (bad base64, broken or truncated
// compressed data, not a PNG, a picture larger than kMaxEmbeddedSide).
inline constexpr int kMaxEmbeddedSide = 2048;
std::optional<Image> decodeEmbeddedImage(std::string_view base64, std::string& error);

}  // namespace eng
