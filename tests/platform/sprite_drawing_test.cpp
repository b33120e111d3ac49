/*
 * Draws small scenes and compares single pixels of the captured frame with expected colours,
 * covering transforms, draw order, blending, tint, mirroring and clipping. Most tests hang nodes
 * under scene(), take the image drawFrame() returns and sample it at points chosen well inside or
 * just outside an edge. The tint and flip tests run once per row of their value tables. The
 * clipping test feeds quads to the renderer by hand between beginFrame and endFrame and captures
 * the result afterwards. Sample points count y upwards, so a larger y is nearer the top of the
 * picture.
 */
#include <gtest/gtest.h>

#include "engine/nodes/Sprite.h"
#include "tests/platform/GlTestSupport.h"

using namespace eng;
using gltest::colourNear;
using gltest::pixelAt;

namespace {

class SpriteDrawing : public gltest::GlSceneTest {};

// A 30 x 10 sprite, green top half and red bottom half, turned 90 degrees
// clockwise inside a parent scaled (2, 1): the top half must end up on the
// right and the result must be 20 wide and 30 high. Scaling before rotating
// would give 10 x 60; rotating the wrong way would swap the halves.
TEST_F(SpriteDrawing, RotationInsideANonUniformlyScaledParent) {
    Image picture{30, 10, {}};
    // Rows are appended from the top of the picture down, four bytes a pixel, so the loops must
    // run y outside x and end with 30 * 10 * 4 = 1200 bytes.
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 30; ++x)
            picture.rgba.insert(picture.rgba.end(),
                                {static_cast<uint8_t>(y < 5 ? 0 : 255),
                                 static_cast<uint8_t>(y < 5 ? 255 : 0), 0, 255});
    Node* parent = Node::create();
    parent->setPosition(120, 160);
    parent->setScale(2, 1);
    scene()->addChild(parent);
    Sprite* sprite = Sprite::createWithTexture(Texture::createWithImage(std::move(picture)));
    sprite->setRotation(90);
    parent->addChild(sprite);

    const Image frame = drawFrame();

    // The result spans x 110 to 130 and y 145 to 175, with the colours meeting at x = 120. The
    // four inside points lie 2 or 8 pixels from its edges.
    EXPECT_TRUE(colourNear(pixelAt(frame, 128, 160), gltest::kGreen));
    EXPECT_TRUE(colourNear(pixelAt(frame, 112, 160), gltest::kRed));
    EXPECT_TRUE(colourNear(pixelAt(frame, 128, 173), gltest::kGreen));
    EXPECT_TRUE(colourNear(pixelAt(frame, 112, 147), gltest::kRed));
    // Each point is 2 pixels beyond one edge, so a picture that is too wide or too high shows up
    // here.
    for (const auto& [x, y] : {std::pair{132, 160}, {108, 160}, {120, 177}, {120, 143}})
        EXPECT_TRUE(colourNear(pixelAt(frame, x, y), gltest::kBlack)) << x << ", " << y;
}

// Red at half opacity above green (higher z, added first) above blue.
TEST_F(SpriteDrawing, ZOrderDecidesOverlapAndOpacityBlends) {
    addSolid(240, 320, gltest::kBlue, {120, 160}, 0);
    // Red covers x 70 to 130 and green 110 to 170. They share 110 to 130, where drawing in the
    // order of adding would put green on top.
    Sprite* red = addSolid(60, 60, gltest::kRed, {100, 160}, 2);
    red->setOpacity(128);
    addSolid(60, 60, gltest::kGreen, {140, 160}, 1);

    const Image frame = drawFrame();

    // Opacity 128 keeps 128 of red's 255 and lets 127 of the colour below through.
    EXPECT_TRUE(colourNear(pixelAt(frame, 120, 160), {128, 127, 0, 255}));  // red over green
    EXPECT_TRUE(colourNear(pixelAt(frame, 80, 160), {128, 0, 127, 255}));   // red over blue
    EXPECT_TRUE(colourNear(pixelAt(frame, 160, 160), gltest::kGreen));
}

struct TintCase {
    Color4B texel;
    Color3B tint;
    uint8_t opacity;
    Color4B expected;  // over black
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// TintCase. The int{} conversions print channels as numbers, where a uint8_t would come out as a
// character.
void PrintTo(const TintCase& c, std::ostream* out) {
    *out << "texel " << int{c.texel.r} << " " << int{c.texel.g} << " " << int{c.texel.b} << " "
         << int{c.texel.a} << ", tint " << int{c.tint.r} << " " << int{c.tint.g} << " "
         << int{c.tint.b} << ", opacity " << int{c.opacity};
}

// The scene fixture already brings the test base class, so only the parameter interface is added;
// TestWithParam would bring in a second one.
class SpriteTint : public gltest::GlSceneTest, public ::testing::WithParamInterface<TintCase> {};

TEST_P(SpriteTint, VertexColourMultipliesTexel) {
    const TintCase& c = GetParam();
    Sprite* sprite = addSolid(40, 40, c.texel, {120, 160});
    sprite->setColor(c.tint);
    sprite->setOpacity(c.opacity);
    EXPECT_TRUE(colourNear(pixelAt(drawFrame(), 120, 160), c.expected));
}

// Each channel is texel * tint / 255 * opacity / 255 over black: 200 tinted by 128 gives 100, and
// 50 at opacity 64 gives 12.5, expected as 13. In the last row the texel's own alpha of 128 does
// the dimming.
INSTANTIATE_TEST_SUITE_P(
    Cases, SpriteTint,
    ::testing::Values(TintCase{{255, 255, 255, 255}, {255, 128, 0}, 255, {255, 128, 0, 255}},
                      TintCase{{200, 100, 50, 255}, {128, 255, 255}, 255, {100, 100, 50, 255}},
                      TintCase{{200, 100, 50, 255}, {255, 255, 255}, 64, {50, 25, 13, 255}},
                      TintCase{{255, 255, 255, 128}, {0, 255, 0}, 255, {0, 128, 0, 255}}));

// The colours expected on screen after the flip. The four quadrants differ in colour, so three
// corners are enough to tell the four flips apart.
struct FlipCase {
    bool flipX, flipY;
    Color4B topLeft, topRight, bottomLeft;
};

void PrintTo(const FlipCase& c, std::ostream* out) {
    *out << (c.flipX ? "flipX" : "") << (c.flipY ? "flipY" : "")
         << (c.flipX || c.flipY ? "" : "none");
}

class SpriteFlip : public gltest::GlSceneTest, public ::testing::WithParamInterface<FlipCase> {};

TEST_P(SpriteFlip, FlippingMirrorsThePicture) {
    const FlipCase& c = GetParam();
    Sprite* sprite = Sprite::createWithTexture(
        gltest::quadrantTexture(40, gltest::kRed, gltest::kGreen, gltest::kBlue, gltest::kWhite));
    sprite->setPosition(120, 160);
    sprite->setFlippedX(c.flipX);
    sprite->setFlippedY(c.flipY);
    scene()->addChild(sprite);

    const Image frame = drawFrame();

    // Points 10 pixels from the centre on both axes stay clear of the seams between quadrants.
    EXPECT_TRUE(colourNear(pixelAt(frame, 110, 170), c.topLeft));
    EXPECT_TRUE(colourNear(pixelAt(frame, 130, 170), c.topRight));
    EXPECT_TRUE(colourNear(pixelAt(frame, 110, 150), c.bottomLeft));
}

// Flipping in x swaps left and right: green moves to the top left, red to the top right, and white
// comes from the bottom right to the bottom left.
INSTANTIATE_TEST_SUITE_P(
    Cases, SpriteFlip,
    ::testing::Values(FlipCase{false, false, gltest::kRed, gltest::kGreen, gltest::kBlue},
                      FlipCase{true, false, gltest::kGreen, gltest::kRed, gltest::kWhite},
                      FlipCase{false, true, gltest::kBlue, gltest::kWhite, gltest::kRed},
                      FlipCase{true, true, gltest::kWhite, gltest::kBlue, gltest::kGreen}));

TEST_F(SpriteDrawing, ScissorRectsNestAndEndWithTheirPop) {
    Renderer& r = director().renderer();
    r.beginFrame({gltest::kWidth, gltest::kHeight});
    r.pushClipRect({20, 20, 100, 100});
    r.pushClipRect({60, 60, 100, 100});  // meets the outer one in 60..120
    QuadCommand quad;
    // Corners run bottom left, bottom right, top left, top right; this quad fills the window, so
    // only the clip rects limit what shows.
    quad.corners[0] = {0, 0};
    quad.corners[1] = {240, 0};
    quad.corners[2] = {0, 320};
    quad.corners[3] = {240, 320};
    quad.color = gltest::kRed;
    r.submitQuad(quad);
    r.popClipRect();
    r.popClipRect();
    // Only the left corners move, leaving a strip from x = 200 to 240 that lies outside both clip
    // rects and shows only if the pops lifted them.
    quad.corners[0] = {200, 0};
    quad.corners[2] = {200, 320};
    quad.color = gltest::kGreen;
    r.submitQuad(quad);
    r.endFrame();
    const Image frame = gltest::platform().captureFrame();

    EXPECT_TRUE(colourNear(pixelAt(frame, 90, 90), gltest::kRed));
    EXPECT_TRUE(colourNear(pixelAt(frame, 40, 40), gltest::kBlack));    // outer only
    EXPECT_TRUE(colourNear(pixelAt(frame, 130, 130), gltest::kBlack));  // inner only
    EXPECT_TRUE(colourNear(pixelAt(frame, 220, 300), gltest::kGreen));  // after the pops
}

}  // namespace
