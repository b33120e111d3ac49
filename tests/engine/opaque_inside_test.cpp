#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/OpaqueInside.h"
#include "engine/render/QuadArea.h"

namespace {

// A picture drawn with characters: '#' full alpha, '+' half, '.' none.
eng::Image picture(const std::vector<std::string>& rows) {
    eng::Image image{static_cast<int>(rows.front().size()), static_cast<int>(rows.size()), {}};
    for (const std::string& row : rows)
        for (const char texel : row) {
            const uint8_t alpha = texel == '#' ? 255 : texel == '+' ? 128 : 0;
            image.rgba.insert(image.rgba.end(), {10, 20, 30, alpha});
        }
    return image;
}

struct Shape {
    const char* name;
    std::vector<std::string> rows;
    eng::PixelBox inside;  // {left, top, right, bottom}
};

class OpaqueInside : public ::testing::TestWithParam<Shape> {};

// The largest opaque rectangle, one texel in from each side.
TEST_P(OpaqueInside, IsTheLargestOpaqueRectangleLessOneTexelAround) {
    EXPECT_EQ(eng::opaqueInside(picture(GetParam().rows), 1, 1), GetParam().inside);
}

// The pictures read better a row a line.
// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Shapes, OpaqueInside,
    ::testing::Values(
        Shape{"ring", {"........",
                       ".######.",
                       ".######.",
                       ".######.",
                       ".######.",
                       "........"}, {2, 2, 6, 4}},
        // The wide bar beats the tall one.
        Shape{"cross", {"...###....",
                        "...###....",
                        "##########",
                        "##########",
                        "##########",
                        "...###....",
                        "...###...."}, {1, 3, 9, 4}},
        // Half alpha is not opaque.
        Shape{"half", {"######",
                       "######",
                       "###+##",
                       "######",
                       "######"}, {1, 1, 2, 4}},
        Shape{"thin", {"####",
                       "####"}, {}},
        Shape{"clear", {"....",
                        "....",
                        "...."}, {}}),
    [](const auto& shape) { return std::string(shape.param.name); });
// clang-format on

TEST(OpaqueInsideSize, IsEmptyBelowTheSmallestWorthKeepingOrWithoutPixels) {
    const eng::Image ring = picture({"......", ".####.", ".####.", ".####.", ".####.", "......"});
    EXPECT_EQ(eng::opaqueInside(ring, 4, 1), (eng::PixelBox{2, 2, 4, 4}));
    EXPECT_TRUE(eng::opaqueInside(ring, 5, 1).empty());
    EXPECT_TRUE(eng::opaqueInside(eng::Image{6, 6, {}}, 1, 1).empty());
}

// In blocks, only those opaque all through count: the inside is the blocks'
// rectangle, less a texel, within the opaque texels.
TEST(OpaqueInsideSize, FoundByBlocksLiesInWholeBlocksInsideTheOpaqueTexels) {
    std::vector<std::string> rows(16, std::string(16, '.'));
    for (int y = 3; y < 13; ++y) rows[static_cast<std::size_t>(y)].replace(3, 10, 10, '#');
    EXPECT_EQ(eng::opaqueInside(picture(rows), 1, 1), (eng::PixelBox{4, 4, 12, 12}));
    EXPECT_EQ(eng::opaqueInside(picture(rows), 1, 4), (eng::PixelBox{5, 5, 11, 11}));
    EXPECT_TRUE(eng::opaqueInside(picture(rows), 1, 8).empty());
}

// Quads at a scale of two: a pixel samples at its centre, half a texel in.
eng::QuadCommand uprightQuad(eng::Vec2 from, eng::Vec2 to, bool flipped) {
    eng::QuadCommand quad;
    quad.corners[0] = {from.x, from.y};
    quad.corners[1] = {to.x, from.y};
    quad.corners[2] = {from.x, to.y};
    quad.corners[3] = {to.x, to.y};
    const float left = flipped ? 1.0f : 0.0f;
    quad.uv[0] = {left, 1};
    quad.uv[1] = {1 - left, 1};
    quad.uv[2] = {left, 0};
    quad.uv[3] = {1 - left, 0};
    return quad;
}

TEST(OpaqueInsidePixels, AreThePixelsWhoseCentresSampleInsideAnUprightQuad) {
    // A 10 x 10 picture whose texels 2..8 across and 3..7 down are inside,
    // drawn 20 x 20 from (100, 200): across 104..116, up (rows from the
    // bottom) 206..214.
    const eng::PixelBox inside{2, 3, 8, 7};
    EXPECT_EQ(eng::pixelsSamplingOnly(uprightQuad({100, 200}, {120, 220}, false), inside, 10, 10),
              (eng::PixelRect{104, 206, 12, 8}));
    EXPECT_EQ(eng::pixelsSamplingOnly(uprightQuad({100, 200}, {120, 220}, true), inside, 10, 10),
              (eng::PixelRect{104, 206, 12, 8}));
    // Between pixels, only whole pixels whose centres are inside count.
    EXPECT_EQ(
        eng::pixelsSamplingOnly(uprightQuad({100.3f, 200}, {120.3f, 220}, false), inside, 10, 10),
        (eng::PixelRect{104, 206, 12, 8}));
    EXPECT_EQ(
        eng::pixelsSamplingOnly(uprightQuad({100.7f, 200}, {120.7f, 220}, false), inside, 10, 10),
        (eng::PixelRect{105, 206, 12, 8}));
    eng::QuadCommand turned = uprightQuad({100, 200}, {120, 220}, false);
    turned.corners[3].x += 1;
    EXPECT_TRUE(eng::pixelsSamplingOnly(turned, inside, 10, 10).empty());
}

}  // namespace
