#include "engine/render/OpaqueInside.h"

#include <cstddef>
#include <vector>

namespace eng {

// The largest rectangle under a histogram per row: `runs[x]` counts the
// texels of full alpha ending at this row in column x.
PixelBox opaqueInside(const Image& image, int minTexels) {
    const int width = image.width;
    const int height = image.height;
    if (width <= 0 || height <= 0 ||
        image.rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4)
        return {};
    std::vector<int> runs(static_cast<std::size_t>(width) + 1, 0);  // the last one stops the sweep
    std::vector<int> rising;  // columns whose runs rise, shortest first
    rising.reserve(runs.size());
    long best = 0;
    PixelBox found;
    for (int y = 0; y < height; ++y) {
        const uint8_t* alpha = image.rgba.data() + static_cast<std::size_t>(y) * width * 4 + 3;
        for (int x = 0; x < width; ++x) runs[x] = alpha[x * 4] == 255 ? runs[x] + 1 : 0;
        rising.clear();
        for (int x = 0; x <= width; ++x) {
            while (!rising.empty() && runs[rising.back()] >= runs[x]) {
                const int tall = runs[rising.back()];
                rising.pop_back();
                const int left = rising.empty() ? 0 : rising.back() + 1;
                const long area = static_cast<long>(tall) * (x - left);
                if (area > best) {
                    best = area;
                    found = {left, y + 1 - tall, x, y + 1};
                }
            }
            rising.push_back(x);
        }
    }
    const PixelBox inside{found.left + 1, found.top + 1, found.right - 1, found.bottom - 1};
    if (inside.empty() ||
        static_cast<long>(inside.right - inside.left) * (inside.bottom - inside.top) < minTexels)
        return {};
    return inside;
}

}  // namespace eng
