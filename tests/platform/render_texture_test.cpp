#include <gtest/gtest.h>

#include <malloc.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/base/Files.h"
#include "engine/director/Director.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/GlObjects.h"
#include "engine/render/PngCodec.h"
#include "engine/render/RenderTexture.h"
#include "tests/platform/GlTestSupport.h"
#include "tests/support/TempFolder.h"

using namespace eng;
using gltest::colourNear;
using gltest::pixelAt;

namespace {

class RenderTextureDrawing : public gltest::GlSceneTest {
protected:
    // A 100 x 100 canvas at the window centre over a blue background, with
    // a red picture drawn into its top half.
    RenderTexture* redTopCanvas() {
        addSolid(240, 320, gltest::kBlue, {120, 160}, -1);
        RenderTexture* canvas = RenderTexture::create(100, 100);
        canvas->setPosition(120, 160);
        scene()->addChild(canvas, 1);
        canvas->clear({0, 0, 0, 0});
        Sprite* red = Sprite::createWithTexture(gltest::solidTexture(100, 50, gltest::kRed));
        red->setPosition(50, 75);  // canvas pixels
        canvas->begin();
        canvas->draw(red);
        canvas->end();
        return canvas;
    }

    // Cuts a 20 x 20 hole at canvas pixel (50, 75) as the burger bite does.
    static void cutHole(RenderTexture* canvas) {
        Sprite* eraser = Sprite::createWithTexture(gltest::solidTexture(20, 20, gltest::kWhite));
        eraser->setBlendFunc(BlendFunc::holeCutting());
        eraser->setPosition(50, 75);
        canvas->begin();
        canvas->setColorMask(false, false, false, true);
        canvas->draw(eraser);
        canvas->setColorMask(true, true, true, true);
        canvas->end();
    }
};

TEST_F(RenderTextureDrawing, ShowsWhatWasDrawnTheRightWayUp) {
    redTopCanvas();
    const Image frame = drawFrame();
    EXPECT_TRUE(colourNear(pixelAt(frame, 120, 190), gltest::kRed));
    EXPECT_TRUE(colourNear(pixelAt(frame, 120, 130), gltest::kBlue));  // transparent half
    EXPECT_TRUE(colourNear(pixelAt(frame, 60, 190), gltest::kBlue));   // beside the canvas
}

// A canvas cleared to transparent when it is made takes its graphics memory
// only once it is shown (a page's blank canvas, hidden, costs its scene's
// first frame nothing), and then shows what is under it.
TEST_F(RenderTextureDrawing, ABlankCanvasIsMadeOnlyWhenShown) {
    addSolid(240, 320, gltest::kBlue, {120, 160}, -1);
    drawFrame();
    const std::size_t before = gl::residentTextureBytes();
    RenderTexture* canvas = RenderTexture::create(100, 100);
    canvas->setPosition(120, 160);
    canvas->setVisible(false);
    scene()->addChild(canvas, 1);
    canvas->clear({0, 0, 0, 0});
    drawFrame();
    EXPECT_EQ(gl::residentTextureBytes(), before);

    canvas->setVisible(true);
    const Image frame = drawFrame();
    EXPECT_EQ(gl::residentTextureBytes(), before + 100 * 100 * 4);
    EXPECT_TRUE(colourNear(pixelAt(frame, 120, 160), gltest::kBlue));
}

TEST_F(RenderTextureDrawing, HoleCuttingClearsAlphaAndKeepsColour) {
    RenderTexture* canvas = redTopCanvas();
    cutHole(canvas);
    testing_support::TempFolder dir;
    ASSERT_TRUE(canvas->saveToFile("canvas.png", dir.file("saved")));

    const Image saved = decodePng(dir.file("saved/canvas.png"));
    ASSERT_EQ(saved.width, 100);
    ASSERT_EQ(saved.height, 100);
    EXPECT_TRUE(colourNear(pixelAt(saved, 50, 75), {255, 0, 0, 0}, 0));  // the hole
    EXPECT_TRUE(colourNear(pixelAt(saved, 50, 95), gltest::kRed, 0));
    EXPECT_TRUE(colourNear(pixelAt(saved, 50, 25), {0, 0, 0, 0}, 0));
    // On screen the hole shows the scene below.
    const Image frame = drawFrame();
    EXPECT_TRUE(colourNear(pixelAt(frame, 120, 185), gltest::kBlue));
    EXPECT_TRUE(colourNear(pixelAt(frame, 120, 205), gltest::kRed));
}

// The background save keeps the pixels of the moment it was asked for,
// whatever is drawn into the canvas afterwards.
TEST_F(RenderTextureDrawing, ABackgroundSaveKeepsThePictureAsItWasWhenAsked) {
    RenderTexture* canvas = redTopCanvas();
    testing_support::TempFolder dir;
    canvas->saveToFileInBackground("canvas.png", dir.file("saved"));
    cutHole(canvas);
    files::finishBackgroundWrites();

    const Image saved = decodePng(dir.file("saved/canvas.png"));
    ASSERT_EQ(saved.width, 100);
    ASSERT_EQ(saved.height, 100);
    EXPECT_TRUE(colourNear(pixelAt(saved, 50, 75), gltest::kRed, 0));  // no hole yet
    EXPECT_TRUE(colourNear(pixelAt(saved, 50, 25), {0, 0, 0, 0}, 0));
    EXPECT_TRUE(colourNear(pixelAt(canvas->readPixels(), 50, 75), {255, 0, 0, 0}, 0));
}

TEST_F(RenderTextureDrawing, DrawsNodesWithTheirCurrentWorldTransform) {
    RenderTexture* canvas = RenderTexture::create(100, 100);
    scene()->addChild(canvas);
    canvas->setVisible(false);
    Node* parent = Node::create();
    parent->setPosition(30, 20);
    parent->setScale(2);
    scene()->addChild(parent);
    Sprite* green = Sprite::createWithTexture(gltest::solidTexture(10, 10, gltest::kGreen));
    green->setPosition(5, 5);  // world 40, 30; 20 x 20
    parent->addChild(green);
    canvas->clear({0, 0, 0, 0});
    canvas->begin();
    canvas->draw(green);
    canvas->end();

    const Image pixels = canvas->readPixels();
    EXPECT_TRUE(colourNear(pixelAt(pixels, 40, 30), gltest::kGreen, 0));
    EXPECT_TRUE(colourNear(pixelAt(pixels, 48, 38), gltest::kGreen, 0));
    EXPECT_TRUE(colourNear(pixelAt(pixels, 52, 30), {0, 0, 0, 0}, 0));
}

// Logic tests run without GL: a canvas must still work and save a
// transparent picture of its size.
TEST(RenderTextureWithoutGl, SavesATransparentPictureOfItsSize) {
    Director::instance().reset();
    RenderTexture* canvas = RenderTexture::create(30, 20);
    ASSERT_NE(canvas, nullptr);
    canvas->clear({1, 0, 0, 1});
    canvas->begin();
    canvas->draw(Sprite::createWithTexture(gltest::solidTexture(8, 8, gltest::kRed)));
    canvas->end();
    testing_support::TempFolder dir;
    ASSERT_TRUE(canvas->saveToFile("blank.png", dir.path().string()));

    const Image saved = decodePng(dir.file("blank.png"));
    EXPECT_EQ(saved.width, 30);
    EXPECT_EQ(saved.height, 20);
    EXPECT_EQ(std::count(saved.rgba.begin(), saved.rgba.end(), 0), 30 * 20 * 4);
    Director::instance().reset();
}

// Counts the clears a render texture asks for.
class ClearCounter : public NullRenderer {
public:
    std::unique_ptr<RenderTarget> createTarget(Texture&) override {
        return std::make_unique<RenderTarget>();
    }
    void clear(Color4F) override { ++clears; }
    int clears = 0;
};

// A new target is already transparent: clearing it to that costs a full
// pass for nothing, and so does clearing one not made yet; any other clear,
// and a transparent one once the target holds something, is done.
TEST(RenderTextureClears, ANewTargetIsNotClearedToTransparentAgain) {
    Director::instance().reset();
    auto owned = std::make_unique<ClearCounter>();
    ClearCounter& counter = *owned;
    Director::instance().setRenderer(std::move(owned));
    RenderTexture* fresh = RenderTexture::create(30, 20);
    ASSERT_NE(fresh, nullptr);
    fresh->clear({0, 0, 0, 0});
    fresh->clear({0, 0, 0, 0});
    EXPECT_EQ(counter.clears, 0);
    fresh->clear({0, 0, 0, 1});
    EXPECT_EQ(counter.clears, 1);
    fresh->clear({0, 0, 0, 0});
    EXPECT_EQ(counter.clears, 2);
    RenderTexture* coloured = RenderTexture::create(30, 20);
    ASSERT_NE(coloured, nullptr);
    coloured->clear({0, 0, 0, 1});
    EXPECT_EQ(counter.clears, 3);
    Director::instance().reset();
}

// A canvas whose scene is covered gives its texture back and waits packed
// small; uncovered, it shows exactly the pixels it had, hole and all.
TEST_F(RenderTextureDrawing, CoveredGivesBackItsMemoryAndComesBackTheSame) {
    RenderTexture* canvas = redTopCanvas();
    cutHole(canvas);
    const Image before = drawFrame();
    const Image pixelsBefore = canvas->readPixels();
    const std::size_t shown = gl::residentTextureBytes();
    Scene* cover = Scene::create();
    director().pushScene(cover);
    drawFrame();
    EXPECT_EQ(gl::residentTextureBytes(), shown - 100 * 100 * 4);
    director().popScene();
    const Image after = drawFrame();
    EXPECT_TRUE(after.rgba == before.rgba);
    EXPECT_TRUE(canvas->readPixels().rgba == pixelsBefore.rgba);
}

// The heap as the allocator reports it, the graphics driver's storage included.
std::size_t heapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// Canvases drawn into one after another while the driver still draws the
// one before (a capture mid-frame, a bite, a stroke) give their storage back
// to the system once gone, not only to the renderer's count: a driver that
// keeps each finished batch of drawing, with the pictures it used, until it
// reuses that batch would otherwise hold them (the baby's 8 MB bite canvas
// stayed for the rest of the story).
TEST_F(RenderTextureDrawing, CanvasesDrawnInABurstGiveTheirStorageBackWhenGone) {
    constexpr int kSide = 1024;
    constexpr int kCanvases = 6;
    constexpr std::size_t kBytes = std::size_t{kSide} * kSide * 4;
    drawFrame();
    const std::size_t bare = heapInUse();
    Sprite* fill = Sprite::createWithTexture(gltest::solidTexture(16, 16, gltest::kRed));
    fill->setAnchorPoint({0, 0});
    fill->setScale(kSide / 16.0f);
    std::vector<RefPtr<RenderTexture>> canvases;
    for (int i = 0; i < kCanvases; ++i) {
        canvases.emplace_back(RenderTexture::create(kSide, kSide));
        canvases.back()->begin();
        for (int layer = 0; layer < 8; ++layer) canvases.back()->draw(fill);  // keeps it busy
        canvases.back()->end();
    }
    director().drawFrame(0);
    if (heapInUse() < bare + kCanvases * kBytes / 2)
        GTEST_SKIP() << "this allocator does not count the driver's";

    canvases.clear();
    for (int frame = 0; frame < 3; ++frame) director().drawFrame(0);
    EXPECT_LT(heapInUse(), bare + kBytes / 2);
}

}  // namespace
