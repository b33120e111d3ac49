#include "engine/render/OpaqueInside.h"

#include <cstddef>
#include <cstring>
#include <vector>

namespace eng {
namespace {

// Whether `count` pixels from `rgba` all have full alpha.
bool allOpaque(const uint8_t* rgba, int count) {
    uint32_t all = 0xFFFFFFFFu;
    for (int i = 0; i < count; ++i) {
        uint32_t pixel = 0;
        std::memcpy(&pixel, rgba + static_cast<std::size_t>(i) * 4, 4);
        all &= pixel;
    }
    return ((all >> 24) & 0xFFu) == 0xFFu;  // alpha is the last byte of a pixel
}

}  // namespace

// Blocks of `blockSide` texels that are opaque all through, then the largest
// rectangle of them: under a histogram per row of blocks, `runs[x]` counts
// the opaque blocks ending at this row in column x.
PixelBox opaqueInside(const Image& image, int minTexels, int blockSide) {
    const int width = image.width;
    const int height = image.height;
    if (width <= 0 || height <= 0 || blockSide <= 0 ||
        image.rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4)
        return {};
    const int columns = width / blockSide;
    const int rows = height / blockSide;
    if (columns == 0 || rows == 0) return {};
    std::vector<uint8_t> opaque(static_cast<std::size_t>(columns));
    std::vector<int> runs(static_cast<std::size_t>(columns) + 1,
                          0);  // the last one stops the sweep
    std::vector<int> rising;   // columns whose runs rise, shortest first
    rising.reserve(runs.size());
    long best = 0;
    PixelBox found;
    for (int row = 0; row < rows; ++row) {
        std::fill(opaque.begin(), opaque.end(), uint8_t{1});
        for (int y = row * blockSide; y < (row + 1) * blockSide; ++y) {
            const uint8_t* line = image.rgba.data() + static_cast<std::size_t>(y) * width * 4;
            for (int x = 0; x < columns; ++x)
                if (opaque[x])
                    opaque[x] =
                        allOpaque(line + static_cast<std::size_t>(x) * blockSide * 4, blockSide);
        }
        for (int x = 0; x < columns; ++x) runs[x] = opaque[x] ? runs[x] + 1 : 0;
        rising.clear();
        for (int x = 0; x <= columns; ++x) {
            while (!rising.empty() && runs[rising.back()] >= runs[x]) {
                const int tall = runs[rising.back()];
                rising.pop_back();
                const int left = rising.empty() ? 0 : rising.back() + 1;
                const long area = static_cast<long>(tall) * (x - left);
                if (area > best) {
                    best = area;
                    found = {left, row + 1 - tall, x, row + 1};
                }
            }
            rising.push_back(x);
        }
    }
    const PixelBox inside{found.left * blockSide + 1, found.top * blockSide + 1,
                          found.right * blockSide - 1, found.bottom * blockSide - 1};
    if (inside.empty() ||
        static_cast<long>(inside.right - inside.left) * (inside.bottom - inside.top) < minTexels)
        return {};
    return inside;
}

}  // namespace eng
