#include <gtest/gtest.h>

#include "engine/nodes/Sprite.h"
#include "engine/render/PaintCanvas.h"
#include "tests/platform/GlTestSupport.h"

using namespace eng;
using gltest::colourNear;
using gltest::pixelAt;

namespace {

constexpr Color4F kPaint{0, 1, 0, 1};
constexpr Color4B kPainted{0, 255, 0, 255};
constexpr Color4B kBare{0, 0, 0, 0};

class PaintCanvasDrawing : public gltest::GlSceneTest {
protected:
    // A 200 x 100 canvas with its bottom-left corner at window (20, 100).
    PaintCanvas* canvasAt(Node* parent) {
        PaintCanvas* canvas = PaintCanvas::create(200, 100);
        canvas->setPosition(120, 150);
        parent->addChild(canvas);
        return canvas;
    }
};

// A line from (40, 50) to (120, 50) with radius 10: paint from x 30 to just
// short of 130, nothing beyond the radius and nothing at the line's far end.
TEST_F(PaintCanvasDrawing, ALineOfDotsCoversItsPathToTheRadius) {
    PaintCanvas* canvas = canvasAt(scene());
    canvas->paintLine({40, 50}, {120, 50}, 10, kPaint);

    const Image pixels = canvas->readPixels();
    for (int x : {40, 80, 119}) EXPECT_TRUE(colourNear(pixelAt(pixels, x, 50), kPainted)) << x;
    EXPECT_TRUE(colourNear(pixelAt(pixels, 80, 57), kPainted));
    EXPECT_TRUE(colourNear(pixelAt(pixels, 80, 62), kBare, 0));  // beyond the radius
    EXPECT_TRUE(colourNear(pixelAt(pixels, 28, 50), kBare, 0));
    EXPECT_TRUE(colourNear(pixelAt(pixels, 131, 50), kBare, 0));
    EXPECT_EQ(canvas->dotsPainted(), 80u);

    // On screen the painting sits where the canvas is.
    const Image frame = drawFrame();
    EXPECT_TRUE(colourNear(pixelAt(frame, 20 + 80, 100 + 50), gltest::kGreen));
    EXPECT_TRUE(colourNear(pixelAt(frame, 20 + 80, 100 + 70), gltest::kBlack));
}

TEST_F(PaintCanvasDrawing, WipeTakesEveryDotAway) {
    PaintCanvas* canvas = canvasAt(scene());
    canvas->paintLine({40, 50}, {120, 50}, 10, kPaint);
    canvas->wipe();
    EXPECT_TRUE(colourNear(pixelAt(canvas->readPixels(), 80, 50), kBare, 0));
    EXPECT_EQ(canvas->dotsPainted(), 0u);
}

// The mask is a picture 60 x 60 at window (130, 150) under a moved, scaled
// parent; the canvas lies elsewhere in a moved parent of its own. Paint must
// land only where the mask is on screen: canvas x 90 to 150, y 20 to 80.
TEST_F(PaintCanvasDrawing, PaintLandsOnlyOverTheMaskWhereItIsOnScreen) {
    Node* canvasParent = Node::create();
    canvasParent->setPosition(-10, 0);
    scene()->addChild(canvasParent);
    PaintCanvas* canvas = canvasAt(canvasParent);  // corner at window (10, 100)
    Node* maskParent = Node::create();
    maskParent->setPosition(100, 120);
    maskParent->setScale(2);
    scene()->addChild(maskParent);
    Sprite* mask = Sprite::createWithTexture(gltest::solidTexture(30, 30, gltest::kWhite));
    mask->setPosition(15, 15);  // window (130, 150), 60 x 60
    maskParent->addChild(mask);
    canvas->setMask(mask, 0.1f);

    canvas->paintLine({20, 50}, {190, 50}, 5, kPaint);

    const Image pixels = canvas->readPixels();
    EXPECT_TRUE(colourNear(pixelAt(pixels, 92, 50), kPainted));
    EXPECT_TRUE(colourNear(pixelAt(pixels, 148, 50), kPainted));
    EXPECT_TRUE(colourNear(pixelAt(pixels, 88, 50), kBare, 0));
    EXPECT_TRUE(colourNear(pixelAt(pixels, 152, 50), kBare, 0));
    EXPECT_EQ(canvas->dotsPainted(), 170u);  // laid, before the mask took its share

    mask->setVisible(false);
    canvas->paintLine({20, 30}, {190, 30}, 5, kPaint);
    EXPECT_TRUE(colourNear(pixelAt(canvas->readPixels(), 110, 30), kBare, 0));
}

// The mask's faint pixels (alpha at or below the threshold) keep paint off.
TEST_F(PaintCanvasDrawing, FaintMaskPixelsKeepPaintOff) {
    PaintCanvas* canvas = canvasAt(scene());
    Image picture{100, 20, {}};
    for (int i = 0; i < 100 * 20; ++i)
        picture.rgba.insert(picture.rgba.end(),
                            {255, 255, 255, static_cast<uint8_t>(i % 100 < 50 ? 13 : 200)});
    Sprite* mask = Sprite::createWithTexture(Texture::createWithImage(std::move(picture)));
    mask->setPosition(120, 150);  // canvas x 50 to 150: faint left half, solid right half
    scene()->addChild(mask);
    canvas->setMask(mask, 0.1f);

    canvas->paintLine({55, 50}, {145, 50}, 4, kPaint);

    const Image pixels = canvas->readPixels();
    EXPECT_TRUE(colourNear(pixelAt(pixels, 75, 50), kBare, 0));
    EXPECT_TRUE(colourNear(pixelAt(pixels, 125, 50), kPainted));
}

}  // namespace
