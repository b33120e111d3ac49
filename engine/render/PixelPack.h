#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace eng {

// Pixels squeezed for keeping while nobody looks at them: a canvas mostly
// left clear packs into a few kilobytes instead of megabytes.
std::vector<uint8_t> packPixels(const std::vector<uint8_t>& pixels);
// The pixels again; false (and `pixels` untouched) when `packed` does not
// unpack into exactly `size` bytes.
bool unpackPixels(const std::vector<uint8_t>& packed, std::size_t size,
                  std::vector<uint8_t>& pixels);

}  // namespace eng
