/*
 * Checks that still layers under a moving sprite come to be held in one extra texture without
 * altering a pixel. Each step draws the scene twice, through the fixture's renderer in Damage mode
 * and then through a second one in Full mode, and compares the bytes. Resident texture bytes and
 * drawn pixels, sampled after two frames, serve as the baseline for the cache appearing, saving
 * work and being released.
 */
#include <gtest/gtest.h>

#include <cstddef>

#include "engine/render/BackgroundCache.h"
#include "engine/render/GlObjects.h"
#include "tests/platform/GlTestSupport.h"
#include "tests/platform/OwnFrame.h"

namespace {

constexpr int kFrameBytes = gltest::kWidth * gltest::kHeight * 4;
constexpr eng::Color4B kHalfRed{255, 0, 0, 128};
constexpr eng::Color4B kHalfBlue{0, 0, 255, 100};

// Three still layers over the whole window, two of them see-through, and
// a sprite that moves across them every frame, redrawing much of it.
class BackgroundCacheDrawing : public gltest::GlSceneTest {
protected:
    void SetUp() override {
        GlSceneTest::SetUp();
        renderer().setRedrawMode(eng::RedrawMode::Damage);
        const eng::Vec2 centre{gltest::kWidth / 2.0f, gltest::kHeight / 2.0f};
        addSolid(gltest::kWidth, gltest::kHeight, gltest::kGreen, centre, -3);
        addSolid(gltest::kWidth, gltest::kHeight, kHalfRed, centre, -2);
        addSolid(gltest::kWidth, gltest::kHeight, kHalfBlue, centre, -1);
        mover = addSolid(90, 90, gltest::kWhite, {20, 20}, 1);
    }

    // The next frame, drawn only where it changed, and the same in full.
    void frameMatchesAFullRedraw(int frame) {
        // x runs from 60 to 196.5 and starts over every 40 frames, while y climbs by one a frame,
        // so the sprite never rests.
        mover->setPosition(60.0f + static_cast<float>(frame % 40) * 3.5f, 60.0f + frame);
        const eng::Image drawn = drawFrame();
        full.renderer->beginFrame(director().getWinSize());
        scene()->visit(*full.renderer, eng::AffineTransform::identity());
        full.renderer->endFrame();
        // A failure returns only from this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE
        // to stop the test.
        ASSERT_TRUE(drawn.rgba == full.pixels().rgba) << "frame " << frame;
    }

    gltest::OwnFrame full{{gltest::kWidth, gltest::kHeight}, eng::RedrawMode::Full};
    eng::Sprite* mover = nullptr;
};

TEST_F(BackgroundCacheDrawing, StillLayersDrawOnceAndEveryFrameStaysTheSame) {
    ASSERT_TRUE(full.ready());
    ASSERT_NO_FATAL_FAILURE(frameMatchesAFullRedraw(0));
    ASSERT_NO_FATAL_FAILURE(frameMatchesAFullRedraw(1));
    // The texture behind the full redraw already exists here, so it cancels out of the later
    // comparisons.
    const std::size_t withoutCache = eng::gl::residentTextureBytes();
    const double filledLayerByLayer = renderer().lastFrame().drawnPixels;
    int frame = 2;
    // Runs kSteadyFrames + 1 more frames, the last one included.
    for (; frame <= eng::BackgroundCache::kSteadyFrames + 2; ++frame)
        ASSERT_NO_FATAL_FAILURE(frameMatchesAFullRedraw(frame));
    EXPECT_EQ(eng::gl::residentTextureBytes(), withoutCache + kFrameBytes) << "the cache";
    ASSERT_NO_FATAL_FAILURE(frameMatchesAFullRedraw(frame++));
    EXPECT_LT(renderer().lastFrame().drawnPixels, filledLayerByLayer / 2)
        << "the layers drew again";
    // A layer that changes lets the cache go; drawing stays right.
    mover->setLocalZOrder(-2);
    // The mover now lies beneath the half-blue layer, so the stack itself changes every frame.
    for (int more = 0; more < 3; ++more, ++frame)
        ASSERT_NO_FATAL_FAILURE(frameMatchesAFullRedraw(frame));
    EXPECT_EQ(eng::gl::residentTextureBytes(), withoutCache);
}

}  // namespace
