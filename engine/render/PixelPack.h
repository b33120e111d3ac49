#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace eng {

// Pixels squeezed for keeping while nobody looks at them: a canvas mostly
// left clear packs into a few kilobytes instead of megabytes. They are
// packed and unpacked a band of rows at a time, so that neither holds a
// second whole copy of a large canvas beside the one in graphics memory.
class PackedPixels {
public:
    // Packs the next band; false (and nothing kept of it) when it cannot.
    bool add(const uint8_t* pixels, std::size_t size);
    // Band `index` into `pixels`; false unless it unpacks into exactly
    // `size` bytes.
    bool unpack(std::size_t index, uint8_t* pixels, std::size_t size) const;
    std::size_t bands() const { return bands_.size(); }
    bool empty() const { return bands_.empty(); }
    // What the packed bands take.
    std::size_t bytes() const;

private:
    std::vector<std::vector<uint8_t>> bands_;
};

}  // namespace eng
