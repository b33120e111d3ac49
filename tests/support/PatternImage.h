#pragma once

#include <cstdint>

#include "engine/render/Texture.h"

namespace testing_support {

// Every pixel different, alpha included, so a wrong or half-made picture shows.
inline eng::Image patternImage(int width, int height) {
    eng::Image image{width, height, {}};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.rgba.insert(image.rgba.end(),
                              {static_cast<uint8_t>(x * 7), static_cast<uint8_t>(y * 5),
                               static_cast<uint8_t>(x ^ y), static_cast<uint8_t>(x + 3 * y)});
    return image;
}

}  // namespace testing_support
