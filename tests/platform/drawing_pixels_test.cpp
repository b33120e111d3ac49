#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>

#include "app/GameState.h"
#include "engine/director/Director.h"
#include "engine/render/PaintCanvas.h"
#include "engine/render/PngCodec.h"
#include "scenes/play/Drawing_Screen.h"
#include "tests/platform/GlTestSupport.h"
#include "tests/support/TempFolder.h"

using eng::Vec2;
using gltest::pixelAt;

namespace eng {
void PrintTo(const Size& size, std::ostream* out) {
    *out << size.width << "x" << size.height;
}
}  // namespace eng

namespace {

// The drawing phone on the GL renderer at a window size, on page 1 (the
// apple). The paint is read back from the scene's own canvas, whose pixels
// lie on the window's.
class DrawingPixels : public ::testing::TestWithParam<eng::Size> {
protected:
    void SetUp() override {
        director().reset();
        ASSERT_TRUE(gltest::platform().attachDirector());
        director().setWinSize(GetParam());
        director().textureCache().setSearchPaths({KITCHEN_TEST_ASSET_DIR});
        Draw_Index = 1;
        director().runWithScene(Drawing_Screen::createScene());
        director().drawFrame(0);
        screen = dynamic_cast<Drawing_Screen*>(director().getRunningScene()->getChildren().front());
        ASSERT_NE(screen, nullptr);
        director().drawFrame(1.5);  // the pencils settle
        canvas = screen->paintCanvas;
    }
    void TearDown() override { director().reset(); }

    static eng::Director& director() { return eng::Director::instance(); }
    // A finger stroke through window points (y up), one move per point.
    void stroke(std::initializer_list<Vec2> points) {
        auto& events = director().eventDispatcher();
        const auto ui = [](Vec2 p) { return director().convertToUI(p); };
        const Vec2* p = points.begin();
        events.touchBegan(1, ui(*p));
        for (++p; p != points.end(); ++p) events.touchMoved(1, ui(*p));
        events.touchEnded(1, ui(*(points.end() - 1)));
    }
    // Whether the canvas is painted at a window point.
    bool paintedAt(Vec2 window) {
        const Vec2 local = canvas->convertToNodeSpace(window);
        const eng::Color4B pixel =
            pixelAt(canvas->readPixels(), static_cast<int>(local.x), static_cast<int>(local.y));
        return pixel.a > 128;
    }
    void tap(const eng::Node* node) {
        const eng::Size s = node->getContentSize();
        stroke({node->convertToWorldSpace({s.width / 2, s.height / 2})});
    }

    Drawing_Screen* screen = nullptr;
    eng::PaintCanvas* canvas = nullptr;
};

// A stroke across the apple paints under the finger from end to end, as
// wide as the brush at this window and no wider, and not past its ends.
TEST_P(DrawingPixels, PaintLandsUnderTheFingerWithTheBrushOfTheWindow) {
    const float f = screen->factorMin;
    const float r = Drawing_Screen::kBrushRadius * f;
    const Vec2 c = screen->pageShape->getPosition();
    const Vec2 from{c.x - 60 * f, c.y};
    const Vec2 to{c.x + 60 * f, c.y};
    stroke({from, to});

    for (float t : {0.0f, 0.25f, 0.5f, 0.75f, 1.0f}) {
        SCOPED_TRACE(t);
        EXPECT_TRUE(paintedAt(from + (to - from) * t));
    }
    EXPECT_TRUE(paintedAt({c.x, c.y + 0.8f * r}));
    EXPECT_TRUE(paintedAt({c.x, c.y - 0.8f * r}));
    EXPECT_FALSE(paintedAt({c.x, c.y + 1.25f * r}));
    EXPECT_FALSE(paintedAt({c.x, c.y - 1.25f * r}));
    EXPECT_FALSE(paintedAt({from.x - 1.25f * r, c.y}));
    EXPECT_FALSE(paintedAt({to.x + 1.25f * r, c.y}));
}

// A stroke from the apple out to the page's empty top-left corner: paint
// stays inside the apple's shape.
TEST_P(DrawingPixels, PaintStaysInsideThePageShape) {
    const eng::Rect page = screen->pageShape->getBoundingBox();
    const float inset = 0.06f * page.size.width;
    const Vec2 corner{page.minX() + inset, page.maxY() - inset};
    const Vec2 c = screen->pageShape->getPosition();
    stroke({c, corner});

    EXPECT_TRUE(paintedAt(c));
    EXPECT_FALSE(paintedAt(corner));
    EXPECT_FALSE(paintedAt(c + (corner - c) * 0.9f));
}

TEST_P(DrawingPixels, DeleteAndNextPageLeaveABarePage) {
    const Vec2 c = screen->pageShape->getPosition();
    stroke({c, {c.x + 40, c.y}});
    ASSERT_TRUE(paintedAt(c));
    tap(screen->deleteButton);
    EXPECT_FALSE(paintedAt(c));

    stroke({c, {c.x + 40, c.y}});
    ASSERT_TRUE(paintedAt(c));
    tap(screen->nextPageButton);
    EXPECT_FALSE(paintedAt(c));
}

#ifdef KITCHEN_PROGRAM
// The real program paints two strokes and taps save; its last frame and the
// saved picture agree on every pixel of the page: the saved picture is the
// page's box as the screen shows it, paint and outline included, and clear
// around the page's shape. The layout (where the page's box lies, where the
// buttons are) comes from the scene built here at the same window.
TEST_P(DrawingPixels, TheSavedPageIsWhatTheScreenShowsOverThePage) {
    const eng::Size window = GetParam();
    const float f = screen->factorMin;
    const Vec2 c = screen->pageShape->getPosition();
    const Vec2 corner = canvas->convertToWorldSpace({0, 0});
    const int boxX = static_cast<int>(std::lround(corner.x));
    const int boxTop = static_cast<int>(window.height) - static_cast<int>(std::lround(corner.y)) -
                       canvas->pixelHeight();
    const auto viewPoint = [&](Vec2 p) {
        std::ostringstream out;
        out << p.x << " " << window.height - p.y;
        return out.str();
    };
    std::ostringstream input;
    double t = 1.6;  // the pencils have settled
    const auto line = [&](const char* kind, Vec2 p) {
        input << t << " " << kind << " " << viewPoint(p) << "\n";
        t += 0.02;
    };
    line("down", {c.x - 60 * f, c.y});
    for (int i = 1; i <= 12; ++i) line("move", {c.x - 60 * f + 10 * f * i, c.y + 3 * f * i});
    line("up", {c.x + 60 * f, c.y + 36 * f});
    line("down", {c.x, c.y + 60 * f});
    for (int i = 1; i <= 12; ++i) line("move", {c.x, c.y + 60 * f - 10 * f * i});
    line("up", {c.x, c.y - 60 * f});
    t = 2.2;
    line("down", screen->saveButton->getPosition());
    line("up", screen->saveButton->getPosition());

    testing_support::TempFolder folder;
    std::ofstream(folder.file("input.txt")) << input.str();
    std::ostringstream command;
    // Mesa's software driver loses a block per context; not the game's leak.
    command << "ASAN_OPTIONS=detect_leaks=0 " << KITCHEN_PROGRAM
            << " --headless --start drawing --frames 160 --size " << static_cast<int>(window.width)
            << "x" << static_cast<int>(window.height) << " --data " << folder.file("data")
            << " --replay " << folder.file("input.txt") << " --screenshot "
            << folder.file("screen.png") << " > /dev/null 2>&1";
    ASSERT_EQ(std::system(command.str().c_str()), 0) << command.str();
    const eng::Image shot = eng::decodePng(folder.file("screen.png"));
    const eng::Image saved = eng::decodePng(folder.file("data/drawing_1.png"));
    ASSERT_EQ(shot.width, static_cast<int>(window.width));
    ASSERT_EQ(saved.width, canvas->pixelWidth());
    ASSERT_EQ(saved.height, canvas->pixelHeight());

    const auto at = [](const eng::Image& image, int x, int y) {
        const auto i = static_cast<std::size_t>((y * image.width + x) * 4);
        return eng::Color4B{image.rgba[i], image.rgba[i + 1], image.rgba[i + 2], image.rgba[i + 3]};
    };
    const eng::Color3B ink = Drawing_Screen::kPencilColours[0];
    int page = 0, painted = 0, outlined = 0, differing = 0, clear = 0;
    for (int y = 0; y < saved.height; ++y) {
        for (int x = 0; x < saved.width; ++x) {
            const eng::Color4B s = at(saved, x, y);
            if (s.a == 0) ++clear;
            if (s.a < 255) continue;
            ++page;
            const eng::Color4B on = at(shot, boxX + x, boxTop + y);
            if (!gltest::colourNear(s, {on.r, on.g, on.b, 255}, 3)) ++differing;
            painted += gltest::colourNear(s, {ink.r, ink.g, ink.b, 255}, 3) ? 1 : 0;
            outlined += s.r < 100 && s.g < 100 && s.b < 100;
        }
    }
    EXPECT_EQ(differing, 0) << "of " << page << " page pixels";
    const float r = screen->brushRadius();
    EXPECT_GT(painted, static_cast<int>(2 * 120 * f * 2 * r * 0.7f));
    EXPECT_GT(outlined, saved.width);
    EXPECT_GT(page, saved.width * saved.height / 4);
    EXPECT_GT(clear, 0);
    EXPECT_EQ(at(saved, 0, 0).a, 0) << "the box's corner lies outside the page";
}
#endif

INSTANTIATE_TEST_SUITE_P(Windows, DrawingPixels,
                         ::testing::Values(eng::Size{640, 1136}, eng::Size{1080, 1920},
                                           eng::Size{1080, 2400}),
                         [](const auto& window) {
                             return std::to_string(static_cast<int>(window.param.width)) + "x" +
                                    std::to_string(static_cast<int>(window.param.height));
                         });

}  // namespace
