#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "app/GameState.h"
#include "engine/director/Director.h"
#include "engine/render/PaintCanvas.h"
#include "scenes/play/Drawing_Screen.h"
#include "tests/platform/GlTestSupport.h"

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

INSTANTIATE_TEST_SUITE_P(Windows, DrawingPixels,
                         ::testing::Values(eng::Size{640, 1136}, eng::Size{1080, 1920},
                                           eng::Size{1080, 2400}),
                         [](const auto& window) {
                             return std::to_string(static_cast<int>(window.param.width)) + "x" +
                                    std::to_string(static_cast<int>(window.param.height));
                         });

}  // namespace
