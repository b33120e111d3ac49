#include <gtest/gtest.h>

#include "engine/nodes/ClippingNode.h"
#include "engine/nodes/DrawNode.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/RenderTexture.h"
#include "tests/platform/GlTestSupport.h"

using namespace eng;
using gltest::colourNear;
using gltest::pixelAt;

namespace {

// A stencil picture 100 x 40 at the window centre (x 70..170, y 140..180):
// its left half has alpha 0.05, its right half 0.5.
ClippingNode* halfTransparentClip(Scene* scene, float threshold, Node* content) {
    Image picture{100, 40, {}};
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 100; ++x)
            picture.rgba.insert(picture.rgba.end(),
                                {0, 0, 255, static_cast<uint8_t>(x < 50 ? 13 : 128)});
    Sprite* stencil = Sprite::createWithTexture(Texture::createWithImage(std::move(picture)));
    stencil->setPosition(120, 160);
    ClippingNode* clip = ClippingNode::create(stencil);
    clip->setAlphaThreshold(threshold);
    clip->addChild(content);
    scene->addChild(clip);
    return clip;
}

Sprite* fullWindow(Color4B colour) {
    Sprite* sprite = Sprite::createWithTexture(gltest::solidTexture(240, 320, colour));
    sprite->setPosition(120, 160);
    return sprite;
}

struct ThresholdCase {
    float threshold;
    bool leftShown, rightShown;
};

void PrintTo(const ThresholdCase& c, std::ostream* out) {
    *out << "threshold " << c.threshold;
}

class ClipThreshold : public gltest::GlSceneTest,
                      public ::testing::WithParamInterface<ThresholdCase> {};

TEST_P(ClipThreshold, StencilPixelsAtOrBelowTheThresholdClip) {
    const ThresholdCase& c = GetParam();
    halfTransparentClip(scene(), c.threshold, fullWindow(gltest::kRed));

    const Image frame = drawFrame();

    // Where content shows it is pure red: the stencil itself is not drawn.
    EXPECT_TRUE(colourNear(pixelAt(frame, 90, 160), c.leftShown ? gltest::kRed : gltest::kBlack));
    EXPECT_TRUE(colourNear(pixelAt(frame, 150, 160), c.rightShown ? gltest::kRed : gltest::kBlack));
    EXPECT_TRUE(colourNear(pixelAt(frame, 150, 185), gltest::kBlack));  // beyond the stencil
    EXPECT_TRUE(colourNear(pixelAt(frame, 175, 160), gltest::kBlack));
}

INSTANTIATE_TEST_SUITE_P(Cases, ClipThreshold,
                         ::testing::Values(ThresholdCase{0.0f, true, true},
                                           ThresholdCase{0.1f, false, true},
                                           ThresholdCase{0.6f, false, false}));

class Clipping : public gltest::GlSceneTest {};

TEST_F(Clipping, WithoutAStencilNothingIsDrawn) {
    ClippingNode* clip = ClippingNode::create();
    clip->addChild(fullWindow(gltest::kRed));
    scene()->addChild(clip);
    EXPECT_TRUE(colourNear(pixelAt(drawFrame(), 120, 160), gltest::kBlack));
}

// Painting dots inside a page shape, as the colouring book does; a sprite
// drawn after the clipping node is not clipped any more.
TEST_F(Clipping, DotsStayInsideTheShapeAndLaterDrawingIsFree) {
    DrawNode* paint = DrawNode::create();
    paint->drawDot({150, 160}, 15, {0, 1, 0, 1});
    paint->drawDot({90, 160}, 15, {0, 1, 0, 1});  // over the clipped half
    halfTransparentClip(scene(), 0.1f, paint);
    addSolid(20, 20, gltest::kBlue, {20, 20}, 5);

    const Image frame = drawFrame();

    EXPECT_TRUE(colourNear(pixelAt(frame, 150, 160), gltest::kGreen));
    EXPECT_TRUE(colourNear(pixelAt(frame, 150, 170), gltest::kGreen));
    EXPECT_TRUE(colourNear(pixelAt(frame, 150, 178), gltest::kBlack));  // beyond the radius
    EXPECT_TRUE(colourNear(pixelAt(frame, 90, 160), gltest::kBlack));
    EXPECT_TRUE(colourNear(pixelAt(frame, 20, 20), gltest::kBlue));
}

// An inner clip (x 80..200) inside an outer one (x 20..140) shows only
// x 80..140. A sibling clip drawn afterwards (x 100..160) must start from a
// clean stencil, also where the first two marked it.
TEST_F(Clipping, NestedClipsIntersectAndALaterClipStartsAfresh) {
    const auto stencil = [](float x, float width) {
        Sprite* s = Sprite::createWithTexture(
            gltest::solidTexture(static_cast<int>(width), 60, gltest::kWhite));
        s->setPosition(x, 160);
        return s;
    };
    ClippingNode* outer = ClippingNode::create(stencil(80, 120));
    ClippingNode* inner = ClippingNode::create(stencil(140, 120));
    ClippingNode* sibling = ClippingNode::create(stencil(130, 60));
    inner->addChild(fullWindow(gltest::kRed));
    sibling->addChild(fullWindow(gltest::kGreen));
    outer->addChild(inner);
    scene()->addChild(outer);
    scene()->addChild(sibling);

    const Image frame = drawFrame();

    EXPECT_TRUE(colourNear(pixelAt(frame, 90, 160), gltest::kRed));
    EXPECT_TRUE(colourNear(pixelAt(frame, 50, 160), gltest::kBlack));   // outer only
    EXPECT_TRUE(colourNear(pixelAt(frame, 180, 160), gltest::kBlack));  // inner only
    EXPECT_TRUE(colourNear(pixelAt(frame, 110, 160), gltest::kGreen));
    EXPECT_TRUE(colourNear(pixelAt(frame, 150, 160), gltest::kGreen));
    EXPECT_TRUE(colourNear(pixelAt(frame, 110, 200), gltest::kBlack));
}

// A render target gets its stencil buffer only when a clip first needs it:
// clipping into a canvas still clips, also on a second drawing.
TEST_F(Clipping, ClipsInsideARenderTextureClip) {
    RenderTexture* canvas = RenderTexture::create(240, 320);
    ASSERT_NE(canvas, nullptr);
    canvas->setVisible(false);
    scene()->addChild(canvas);
    ClippingNode* clip = halfTransparentClip(scene(), 0.1f, fullWindow(gltest::kRed));
    for (int drawing = 0; drawing < 2; ++drawing) {
        canvas->clear({0, 0, 0, 0});
        canvas->begin();
        canvas->draw(clip);
        canvas->end();
        const Image pixels = canvas->readPixels();
        EXPECT_TRUE(colourNear(pixelAt(pixels, 150, 160), gltest::kRed, 0));
        EXPECT_TRUE(colourNear(pixelAt(pixels, 90, 160), {0, 0, 0, 0}, 0));   // below the threshold
        EXPECT_TRUE(colourNear(pixelAt(pixels, 150, 185), {0, 0, 0, 0}, 0));  // beyond the stencil
    }
}

}  // namespace
