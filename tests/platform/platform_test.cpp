/*
 * Checks that creating a platform fails cleanly for an impossible window size and that attaching
 * one gives the director a GL renderer and the window's size.
 */
#include <gtest/gtest.h>

#include "engine/director/Director.h"
#include "engine/platform/Platform.h"
#include "engine/render/GlContext.h"
#include "engine/render/GlRenderer.h"
#include "tests/platform/GlTestSupport.h"
#include "tests/support/WarningLog.h"

using namespace eng;

namespace {

// ... and leaves the graphics of a platform already open as they were.
TEST(PlatformCreation, FailureGivesNothingAndOneWarning) {
    Director& director = Director::instance();
    ASSERT_TRUE(gltest::platform().attachDirector());
    // Opened after attaching, so only warnings of the failed creation are counted.
    const testing_support::WarningLog log;
    PlatformConfig config;
    config.windowSize = {0, 0};
    config.headless = true;
    EXPECT_EQ(Platform::create(config), nullptr);
    EXPECT_EQ(log.lines.size(), 1u);
    EXPECT_TRUE(gl::contextAlive());
    // The pointer form of dynamic_cast gives null for another renderer type, so this also notices
    // if the failed creation had swapped the renderer.
    EXPECT_NE(dynamic_cast<GlRenderer*>(&director.renderer()), nullptr);
    director.reset();
}

TEST(PlatformCreation, AttachingInstallsTheGlRendererAtTheRequestedSize) {
    Director& director = Director::instance();
    director.reset();
    ASSERT_TRUE(gltest::platform().attachDirector());
    EXPECT_NE(dynamic_cast<GlRenderer*>(&director.renderer()), nullptr);
    EXPECT_EQ(director.getWinSize(), Size(gltest::kWidth, gltest::kHeight));
    EXPECT_TRUE(gltest::platform().isHeadless());
    director.reset();
}

}  // namespace
