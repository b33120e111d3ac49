#include <gtest/gtest.h>

#include "engine/platform/Platform.h"
#include "tests/platform/GlTestSupport.h"
#include "tests/support/WarningLog.h"

using namespace eng;

namespace {

TEST(PlatformCreation, FailureGivesNothingAndOneWarning) {
    const testing_support::WarningLog log;
    PlatformConfig config;
    config.windowSize = {0, 0};
    config.headless = true;
    EXPECT_EQ(Platform::create(config), nullptr);
    EXPECT_EQ(log.lines.size(), 1u);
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
