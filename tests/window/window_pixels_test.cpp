#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/director/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/platform/SdlPlatform.h"
#include "engine/render/Gl.h"
#include "engine/render/GlObjects.h"
#include "engine/render/GlRenderer.h"
#include "tests/platform/MixedScene.h"

namespace {

constexpr int kWidth = 240;
constexpr int kHeight = 320;
constexpr double kFrameSeconds = 1.0 / 60;

// What stands for pixels the window system threw away.
constexpr eng::Color4B kLost{255, 0, 255, 255};

// One way a window gets its frames.
struct WindowSetup {
    const char* name;
    eng::RedrawMode redraw;
    bool readsShownFrames;
    bool keepsWindowFrame;
};

// Drawn straight into the window (whole each frame, or whole only on frames
// that changed), offscreen and copied in (every frame), or only what changed
// into a frame that keeps its pixels (the window's own where its swaps keep
// them, else one offscreen copied in after frames that drew).
const WindowSetup kWindowSetups[] = {
    {"full redraw, straight", eng::RedrawMode::Full, false, true},
    {"full redraw, copied", eng::RedrawMode::Full, true, true},
    {"damage, kept frame", eng::RedrawMode::Damage, false, true},
    {"damage, straight", eng::RedrawMode::Damage, false, false},
};

// Null (with a failure) when no platform can be made.
std::unique_ptr<eng::SdlPlatform> openPlatform(bool headless, const WindowSetup& setup) {
    eng::Director::instance().reset();
    eng::PlatformConfig config;
    config.title = "window tests";
    config.windowSize = {kWidth, kHeight};
    config.headless = headless;
    config.redraw = setup.redraw;
    config.readsShownFrames = setup.readsShownFrames;
    config.keepsWindowFrame = setup.keepsWindowFrame;
    std::string error;
    std::unique_ptr<eng::SdlPlatform> platform = eng::SdlPlatform::open(config, error);
    if (!platform) ADD_FAILURE() << "no platform: " << error;
    return platform;
}

// Every way the game draws, and two small pictures on top that change.
struct MovingScene {
    eng::Sprite* mover = nullptr;
    eng::Sprite* blinker = nullptr;
};

MovingScene runMovingScene() {
    eng::Scene* scene = eng::Scene::create();
    gltest::addMixedScene(*scene);
    MovingScene moving;
    moving.mover = eng::Sprite::createWithTexture(gltest::gradientTexture(30, 30, 255, 8));
    moving.mover->setPosition({40, 280});
    scene->addChild(moving.mover, 10);
    moving.blinker = eng::Sprite::createWithTexture(gltest::gradientTexture(20, 20, 255, 9));
    moving.blinker->setPosition({210, 30});
    scene->addChild(moving.blinker, 10);
    eng::Director::instance().runWithScene(scene);
    return moving;
}

// What each frame changes, in order; some change a small part of the frame,
// one changes nothing.
struct Step {
    const char* what;
    void (*change)(const MovingScene& scene);
};
const Step kUnchanged{"no change", [](const MovingScene&) {}};
const Step kSteps[] = {
    {"the first frame", [](const MovingScene&) {}},
    {"a move",
     [](const MovingScene& s) {
         s.mover->setPosition({70, 270});
     }},
    {"a move over the clip",
     [](const MovingScene& s) {
         s.mover->setPosition({110, 80});
     }},
    kUnchanged,
    {"a move and a far picture hidden",
     [](const MovingScene& s) {
         s.mover->setPosition({150, 200});
         s.blinker->setVisible(false);
     }},
    {"the picture shown again", [](const MovingScene& s) { s.blinker->setVisible(true); }},
};

// The window's pixels as present() left them, top row first. SDL's
// offscreen driver keeps its surface through a swap, so this is what the
// window shows.
eng::Image shownPixels() {
    return eng::gl::readPixels(0, kWidth, kHeight);
}

// Covers the window's pixels, as a window system may when the window is
// covered or hidden; the frame kept offscreen is left alone.
void loseWindowPixels() {
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    constexpr float kChannel = 255;
    glClearColor(kLost.r / kChannel, kLost.g / kChannel, kLost.b / kChannel, kLost.a / kChannel);
    glClear(GL_COLOR_BUFFER_BIT);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(bound));
}

bool looksLost(const eng::Image& image) {
    for (std::size_t i = 0; i + 3 < image.rgba.size(); i += 4)
        if (image.rgba[i] != kLost.r || image.rgba[i + 1] != kLost.g ||
            image.rgba[i + 2] != kLost.b || image.rgba[i + 3] != kLost.a)
            return false;
    return !image.rgba.empty();
}

std::size_t distinctColours(const eng::Image& image) {
    std::set<uint32_t> colours;
    for (std::size_t i = 0; i + 3 < image.rgba.size(); i += 4)
        colours.insert(static_cast<uint32_t>(image.rgba[i]) << 24 | image.rgba[i + 1] << 16 |
                       image.rgba[i + 2] << 8 | image.rgba[i + 3]);
    return colours.size();
}

// Draws the next frame, after the step's change, without showing it.
void drawStep(eng::SdlPlatform& platform, const MovingScene& scene, const Step& step) {
    platform.pumpEvents();
    step.change(scene);
    eng::Director::instance().drawFrame(kFrameSeconds);
}

// Each step's frame drawn in full offscreen, headless: what every window
// must show.
std::vector<eng::Image> fullRedrawFrames() {
    const WindowSetup headless{"headless", eng::RedrawMode::Full, false, true};
    std::unique_ptr<eng::SdlPlatform> platform = openPlatform(true, headless);
    std::vector<eng::Image> frames;
    if (!platform) return frames;
    const MovingScene scene = runMovingScene();
    for (const Step& step : kSteps) {
        drawStep(*platform, scene, step);
        platform->present();
        frames.push_back(platform->captureFrame());
    }
    eng::Director::instance().reset();
    return frames;
}

class WindowPixels : public ::testing::Test {
protected:
    static void SetUpTestSuite() { expected_ = new std::vector<eng::Image>(fullRedrawFrames()); }
    static void TearDownTestSuite() {
        delete expected_;
        expected_ = nullptr;
    }
    void SetUp() override {
        ASSERT_EQ(expected_->size(), std::size(kSteps));
        ASSERT_EQ(expected_->front().width, kWidth);
        ASSERT_EQ(expected_->front().height, kHeight);
        ASSERT_GT(distinctColours(expected_->front()), 1000u) << "the scene drew next to nothing";
    }
    static eng::GlRenderer& renderer() {
        return dynamic_cast<eng::GlRenderer&>(eng::Director::instance().renderer());
    }
    static const eng::Image& expected(std::size_t step) { return (*expected_)[step]; }

private:
    static std::vector<eng::Image>* expected_;
};
std::vector<eng::Image>* WindowPixels::expected_ = nullptr;

// Frame after frame, whatever changed, the window shows exactly the frame
// (as a screenshot reads it before the window shows it) and exactly what a
// full redraw draws.
TEST_F(WindowPixels, EveryFrameShowsTheFrameAsAFullRedrawDrawsIt) {
    for (const WindowSetup& setup : kWindowSetups) {
        SCOPED_TRACE(setup.name);
        std::unique_ptr<eng::SdlPlatform> platform = openPlatform(false, setup);
        if (!platform) continue;
        const MovingScene scene = runMovingScene();
        for (std::size_t i = 0; i < std::size(kSteps); ++i) {
            SCOPED_TRACE(kSteps[i].what);
            drawStep(*platform, scene, kSteps[i]);
            const eng::Image frame = platform->captureFrame();
            if (i > 0 && setup.redraw == eng::RedrawMode::Damage) {
                // Frames that draw more than what changed would test nothing of it.
                const eng::GlRenderer::FrameReport& report = renderer().lastFrame();
                const bool changed = !(expected(i).rgba == expected(i - 1).rgba);
                const int64_t most =
                    setup.keepsWindowFrame ? report.framePixels / 2 : report.framePixels;
                EXPECT_EQ(report.drawn, changed);
                EXPECT_LE(report.redrawnPixels, changed ? most : 0);
            }
            platform->present();
            const eng::Image window = shownPixels();
            ASSERT_EQ(window.width, kWidth);
            ASSERT_EQ(window.height, kHeight);
            EXPECT_TRUE(frame.rgba == expected(i).rgba);
            EXPECT_TRUE(window.rgba == expected(i).rgba);
        }
        eng::Director::instance().reset();
    }
}

// A frame that changed nothing leaves the window alone where frames draw
// only what changed (a full redraw shows it again); once the window says
// its pixels went (exposed, or resized), the next frame shows it all again,
// changed or not.
TEST_F(WindowPixels, AnExposedOrResizedWindowShowsTheWholeFrameAgain) {
    struct WindowEvent {
        const char* name;
        SDL_WindowEventID id;
    };
    const WindowEvent kEvents[] = {{"exposed", SDL_WINDOWEVENT_EXPOSED},
                                   {"resized", SDL_WINDOWEVENT_SIZE_CHANGED}};
    for (const WindowSetup& setup : kWindowSetups) {
        for (const WindowEvent& windowEvent : kEvents) {
            SCOPED_TRACE(std::string(setup.name) + ", " + windowEvent.name);
            std::unique_ptr<eng::SdlPlatform> platform = openPlatform(false, setup);
            if (!platform) continue;
            const MovingScene scene = runMovingScene();
            drawStep(*platform, scene, kUnchanged);
            platform->present();
            ASSERT_TRUE(shownPixels().rgba == expected(0).rgba);

            loseWindowPixels();
            ASSERT_TRUE(looksLost(shownPixels()));
            drawStep(*platform, scene, kUnchanged);
            platform->present();
            const bool redrawsEveryFrame = setup.redraw == eng::RedrawMode::Full;
            EXPECT_EQ(looksLost(shownPixels()), !redrawsEveryFrame);

            loseWindowPixels();
            SDL_Event event{};
            event.type = SDL_WINDOWEVENT;
            event.window.event = static_cast<Uint8>(windowEvent.id);
            event.window.data1 = kWidth;
            event.window.data2 = kHeight;
            ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
            drawStep(*platform, scene, kUnchanged);
            const eng::Image frame = platform->captureFrame();
            platform->present();
            EXPECT_TRUE(frame.rgba == expected(0).rgba);
            EXPECT_TRUE(shownPixels().rgba == expected(0).rgba);
            eng::Director::instance().reset();
        }
    }
}

}  // namespace
