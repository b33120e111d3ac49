#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <set>
#include <string>

#include "engine/director/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/SdlPlatform.h"
#include "tests/platform/MixedScene.h"

namespace {

constexpr int kWidth = 240;
constexpr int kHeight = 320;

struct Shown {
    eng::Image frame;   // what a screenshot reads
    eng::Image window;  // the window's own pixels
};

// Opens a platform, draws the mixed scene for two frames and reads both
// the frame and the window as the next present() would show it.
Shown drawMixedScene(bool headless, bool readsShownFrames) {
    eng::Director& director = eng::Director::instance();
    director.reset();
    eng::PlatformConfig config;
    config.title = "window tests";
    config.windowSize = {kWidth, kHeight};
    config.headless = headless;
    config.readsShownFrames = readsShownFrames;
    std::string error;
    std::unique_ptr<eng::SdlPlatform> platform = eng::SdlPlatform::open(config, error);
    if (!platform) {
        ADD_FAILURE() << "no platform: " << error;
        return {};
    }
    eng::Scene* scene = eng::Scene::create();
    gltest::addMixedScene(*scene);
    director.runWithScene(scene);
    Shown shown;
    for (int frame = 0; frame < 2; ++frame) {
        platform->pumpEvents();
        director.drawFrame(1.0 / 60);
        if (frame == 0) platform->present();
    }
    shown.frame = platform->captureFrame();
    shown.window = platform->windowPixels();
    director.reset();
    return shown;
}

std::size_t distinctColours(const eng::Image& image) {
    std::set<uint32_t> colours;
    for (std::size_t i = 0; i + 3 < image.rgba.size(); i += 4)
        colours.insert(static_cast<uint32_t>(image.rgba[i]) << 24 | image.rgba[i + 1] << 16 |
                       image.rgba[i + 2] << 8 | image.rgba[i + 3]);
    return colours.size();
}

// A window that shows the frame at its own size is drawn into straight; one
// whose frames are read after showing draws offscreen and blits. Both must
// show exactly the frame a headless run draws offscreen.
TEST(WindowPixels, StraightAndBlittedWindowsShowTheOffscreenFrameExactly) {
    const Shown offscreen = drawMixedScene(true, false);
    ASSERT_EQ(offscreen.frame.width, kWidth);
    ASSERT_EQ(offscreen.frame.height, kHeight);
    ASSERT_GT(distinctColours(offscreen.frame), 1000u) << "the scene drew next to nothing";

    struct Case {
        const char* name;
        bool readsShownFrames;
    };
    for (const Case c : {Case{"straight", false}, Case{"blitted", true}}) {
        SCOPED_TRACE(c.name);
        const Shown window = drawMixedScene(false, c.readsShownFrames);
        ASSERT_EQ(window.window.width, kWidth);
        ASSERT_EQ(window.window.height, kHeight);
        EXPECT_TRUE(window.window.rgba == offscreen.frame.rgba);
        EXPECT_TRUE(window.frame.rgba == offscreen.frame.rgba);
    }
}

}  // namespace
