/*
 * Lays lines on a canvas in a headless app and checks how many dots they add up to, and that a
 * frame draws as many quads after the painting as before it.
 */
#include <gtest/gtest.h>

#include "engine/director/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/render/PaintCanvas.h"
#include "engine/render/Renderer.h"
#include "tests/support/HeadlessApp.h"

using namespace eng;

namespace {

// Without GL the canvas still counts what was laid, and however much is
// painted, showing it stays one quad a frame.
TEST(PaintCanvas, ShowingThePaintingCostsTheSameHoweverLongItGoesOn) {
    testing_support::HeadlessApp app;
    Scene* scene = Scene::create();
    PaintCanvas* canvas = PaintCanvas::create(300, 300);
    ASSERT_NE(canvas, nullptr);
    scene->addChild(canvas);
    app.director().runWithScene(scene);
    app.stepFrames(1);
    const auto& renderer = dynamic_cast<NullRenderer&>(app.director().renderer());
    const std::size_t quadsBefore = renderer.quadsLastFrame();

    // The row runs from 10 to 289, so the strokes stay inside the 300 x 300 canvas. Each is 290 -
    // 10 = 280 long and is expected to lay 280 dots, one per unit of length.
    for (int stroke = 0; stroke < 500; ++stroke)
        canvas->paintLine({10, static_cast<float>(stroke % 280 + 10)},
                          {290, static_cast<float>(stroke % 280 + 10)}, 15, {1, 0, 0, 1});
    app.stepFrames(1);

    EXPECT_EQ(canvas->dotsPainted(), 500u * 280u);
    EXPECT_EQ(renderer.quadsLastFrame(), quadsBefore);
}

TEST(PaintCanvas, ALineWhoseEndsMeetLaysNothing) {
    testing_support::HeadlessApp app;
    PaintCanvas* canvas = PaintCanvas::create(50, 50);
    canvas->paintLine({20, 20}, {20, 20}, 15, {1, 0, 0, 1});
    EXPECT_EQ(canvas->dotsPainted(), 0u);
    // Half a unit is enough for one dot, where a length of zero gave none.
    canvas->paintLine({20, 20}, {20.5f, 20}, 15, {1, 0, 0, 1});
    EXPECT_EQ(canvas->dotsPainted(), 1u);
}

}  // namespace
