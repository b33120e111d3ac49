#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/render/Texture.h"

namespace eng::png {

// What a PNG's signature and header chunk say, checked (checksum, sizes,
// a colour type and bit depth that go together).
struct Header {
    int width = 0;
    int height = 0;
    int bitDepth = 0;
    int colourType = 0;
    bool interlaced = false;
};

// The first bytes a header needs: the signature and the whole header chunk.
inline constexpr std::size_t kHeaderBytes = 33;

// None when the bytes start no PNG or its header is damaged.
std::optional<Header> readHeader(std::string_view file);

// The kind of PNG the asset build writes (8-bit RGB or RGBA, not
// interlaced, no palette, transparency key or colour-space chunk), as
// straight-alpha RGBA. Its pictures are mostly flat colour, which zlib
// inflates a byte at a time; libdeflate does it many times faster. Any
// other PNG, and any file it finds fault with, gives none: libpng then
// decides. Pictures wider or taller than `maxSide` give none too.
std::optional<Image> decodeSimple(std::string_view file, int maxSide);

}  // namespace eng::png
