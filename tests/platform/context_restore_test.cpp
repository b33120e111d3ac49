#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

#include "engine/nodes/Sprite.h"
#include "engine/platform/SdlPlatform.h"
#include "engine/render/GlObjects.h"
#include "engine/render/PaintCanvas.h"
#include "engine/render/PngCodec.h"
#include "engine/text/Label.h"
#include "tests/platform/GlTestSupport.h"
#include "tests/platform/MixedScene.h"
#include "tests/support/TempFolder.h"

using namespace eng;

namespace {

constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr Color4F kFirstPaint{0.9f, 0.3f, 0.1f, 1};
constexpr Color4F kSecondPaint{0.2f, 0.4f, 0.9f, 1};

// Equal pictures, or where they first differ.
::testing::AssertionResult samePixels(const Image& actual, const Image& expected) {
    if (actual.width != expected.width || actual.height != expected.height)
        return ::testing::AssertionFailure()
               << "size " << actual.width << " x " << actual.height << ", expected "
               << expected.width << " x " << expected.height;
    std::size_t differing = 0, first = actual.rgba.size();
    for (std::size_t i = 0; i < actual.rgba.size(); ++i) {
        if (actual.rgba[i] == expected.rgba[i]) continue;
        ++differing;
        first = std::min(first, i / 4);
    }
    if (differing == 0) return ::testing::AssertionSuccess();
    const auto width = static_cast<std::size_t>(actual.width);
    return ::testing::AssertionFailure() << differing << " channels differ, the first at column "
                                         << first % width << " of row " << first / width;
}

// A headless frame with every kind of picture the game shows: pictures from
// a file (one is the painting's mask, as on the drawing phone), pictures made
// in memory (the mixed scene's, a label's text), a clipping node and a paint
// canvas. The context can be lost, as in a browser.
class ContextRestore : public gltest::GlSceneTest {
protected:
    void SetUp() override {
        gl::setContextCanBeLost(true);
        GlSceneTest::SetUp();
        searchPaths_ = director().textureCache().searchPaths();
        director().textureCache().setSearchPaths({folder_.path().string()});
        ASSERT_TRUE(
            encodePng(gltest::gradientTexture(80, 80, 0, 8)->image(), folder_.file("page.png")));
        gltest::addMixedScene(*scene());
        Label* label = Label::create("Yum", kFont, 40);
        label->setPosition(120, 290);
        scene()->addChild(label, 8);
        page_ = Sprite::create("page.png");
        ASSERT_NE(page_, nullptr);
        page_->setPosition(70, 210);  // x 30 to 110, y 170 to 250; opaque within 50..90, 190..230
        scene()->addChild(page_, 8);
        canvas_ = paintedPage();
        scene()->addChild(canvas_, 9);
    }

    void TearDown() override {
        GlSceneTest::TearDown();
        director().textureCache().setSearchPaths(searchPaths_);
        gl::setContextCanBeLost(false);
    }

    // A canvas over the page that paints only on it.
    PaintCanvas* paintedPage() {
        PaintCanvas* canvas = PaintCanvas::create(100, 100);
        canvas->setAnchorPoint({0, 0});
        canvas->setPosition(20, 160);
        canvas->setMask(page_, 0.5f);
        return canvas;
    }
    static void paintFirst(PaintCanvas* canvas) {
        canvas->paintLine({5, 45}, {95, 55}, 6, kFirstPaint);
    }
    static void paintSecond(PaintCanvas* canvas) {
        canvas->paintLine({45, 5}, {55, 95}, 4, kSecondPaint);
    }

    SdlPlatform& sdl() { return dynamic_cast<SdlPlatform&>(gltest::platform()); }

    PaintCanvas* canvas_ = nullptr;

private:
    testing_support::TempFolder folder_;
    std::vector<std::string> searchPaths_;
    Sprite* page_ = nullptr;
};

TEST_F(ContextRestore, TheNextFrameIsTheSameInTheNewContext) {
    paintFirst(canvas_);
    drawFrame();
    const Image before = drawFrame();  // the painting was left alone: copied
    ASSERT_TRUE(sdl().replaceContext());
    EXPECT_TRUE(samePixels(drawFrame(), before));
}

// Drawing only what changed, a new context (whose frame is empty) has the
// whole frame drawn again, however little changed; a canvas stowed while
// its scene was covered comes back from its packed pixels, not from GL.
TEST_F(ContextRestore, DrawingOnlyWhatChangedDrawsAllOfTheNextFrame) {
    renderer().setRedrawMode(RedrawMode::Damage);
    paintFirst(canvas_);
    drawFrame();
    const Image before = drawFrame();
    EXPECT_FALSE(renderer().lastFrame().drawn) << "nothing changed";
    ASSERT_TRUE(sdl().replaceContext());
    EXPECT_TRUE(samePixels(drawFrame(), before));
    EXPECT_EQ(renderer().lastFrame().redrawnPixels, renderer().lastFrame().framePixels);
}

TEST_F(ContextRestore, ACanvasStowedUnderACoveringSceneComesBackTheSame) {
    paintFirst(canvas_);
    drawFrame();
    const Image before = drawFrame();
    director().pushScene(Scene::create());
    drawFrame();
    ASSERT_TRUE(sdl().replaceContext());
    director().popScene();
    EXPECT_TRUE(samePixels(drawFrame(), before));
}

// A frame drawn with no context (a browser's lost one, before it is back)
// draws nothing and must spoil nothing: a picture first drawn then keeps its
// pixels and is not counted as held by GL, and the painting's copy is not
// overwritten by a read-back of nothing.
TEST_F(ContextRestore, FramesWithoutAContextSpoilNothing) {
    paintFirst(canvas_);
    drawFrame();
    const Image before = drawFrame();
    const std::size_t resident = gl::residentTextureBytes();
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    SDL_GLContext context = SDL_GL_GetCurrentContext();
    ASSERT_EQ(SDL_GL_MakeCurrent(window, nullptr), 0);
    Sprite* late = addSolid(20, 20, gltest::kGreen, {200, 20}, 10);
    paintSecond(canvas_);
    drawFrame();
    drawFrame();
    EXPECT_EQ(gl::residentTextureBytes(), resident);
    ASSERT_EQ(SDL_GL_MakeCurrent(window, context), 0);
    ASSERT_TRUE(sdl().replaceContext());

    late->setVisible(false);
    EXPECT_TRUE(samePixels(drawFrame(), before));
    late->setVisible(true);
    EXPECT_TRUE(gltest::colourNear(gltest::pixelAt(drawFrame(), 200, 20), gltest::kGreen, 0));
}

// What GL holds is counted once: the same pictures and targets as before
// the restore, all made again.
TEST_F(ContextRestore, CountsEachTextureOnce) {
    paintFirst(canvas_);
    drawFrame();
    const std::size_t resident = gl::residentTextureBytes();
    ASSERT_TRUE(sdl().replaceContext());
    paintSecond(canvas_);
    drawFrame();
    EXPECT_EQ(gl::residentTextureBytes(), resident);
}

// When the painting is copied decides what a lost context takes with it.
// Painting after the restore goes on from the copy, exactly as on a canvas
// that never lost its context.
struct CopyCase {
    const char* name;
    int framesAfterPainting;
    bool hidesWindow;
    bool keepsThePainting;
};

void PrintTo(const CopyCase& copy, std::ostream* out) {
    *out << copy.name;
}

class PaintingAcrossARestore : public ContextRestore,
                               public ::testing::WithParamInterface<CopyCase> {};

TEST_P(PaintingAcrossARestore, GoesOnFromTheLastCopy) {
    paintFirst(canvas_);
    for (int frame = 0; frame < GetParam().framesAfterPainting; ++frame) drawFrame();
    if (GetParam().hidesWindow) {
        SDL_Event hidden{};
        hidden.type = SDL_WINDOWEVENT;
        hidden.window.event = SDL_WINDOWEVENT_HIDDEN;
        SDL_PushEvent(&hidden);
        SDL_FlushEvent(SDL_WINDOWEVENT);
    }
    ASSERT_TRUE(sdl().replaceContext());
    paintSecond(canvas_);
    drawFrame();

    PaintCanvas* unbroken = paintedPage();
    scene()->addChild(unbroken, -1);
    if (GetParam().keepsThePainting) paintFirst(unbroken);
    paintSecond(unbroken);
    EXPECT_TRUE(samePixels(canvas_->readPixels(), unbroken->readPixels()));
}

INSTANTIATE_TEST_SUITE_P(
    Copies, PaintingAcrossARestore,
    ::testing::Values(CopyCase{"AfterAFrameThatLeftItAlone", 2, false, true},
                      CopyCase{"AsTheWindowGoesOutOfSight", 0, true, true},
                      // One read-back a pause, not one a stroke: the frame
                      // drawn right after the painting has not copied it yet.
                      CopyCase{"NotInTheFrameItWasPaintedFor", 1, false, false}),
    [](const ::testing::TestParamInfo<CopyCase>& copy) { return copy.param.name; });

// The desktop's context is never lost: it keeps no pixels once uploaded and
// reads no painting back.
class DesktopContext : public gltest::GlSceneTest {};

TEST_F(DesktopContext, KeepsNoPixelsOnceUploaded) {
    Sprite* picture = addSolid(20, 20, gltest::kRed, {50, 50});
    PaintCanvas* canvas = PaintCanvas::create(100, 100);
    canvas->setPosition(120, 160);
    scene()->addChild(canvas);
    canvas->paintLine({10, 10}, {90, 90}, 5, kFirstPaint);
    for (int frame = 0; frame < 3; ++frame) drawFrame();
    EXPECT_FALSE(picture->getTexture()->hasPixels());
    EXPECT_FALSE(canvas->getSprite()->getTexture()->hasPixels());
}

}  // namespace
