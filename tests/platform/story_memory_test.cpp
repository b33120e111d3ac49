#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>

#include "app/NativeEntry.h"
#include "engine/base/ProcessFigures.h"
#include "engine/platform/Application.h"
#include "engine/render/GlObjects.h"
#include "host/autoplay/Solver.h"
#include "tests/platform/GlTestSupport.h"
#include "tests/platform/OwnFrame.h"
#include "tests/support/GameHarness.h"
#include "tests/support/ProgramFrame.h"

namespace {

constexpr double kFrame = testing_support::HeadlessApp::kFrame;
// Longer than the whole story takes the player.
constexpr int kMostFramesAPass = 40 * 60 * 60;
// A small window keeps the story quick to draw; the pictures, and so what
// could stay behind, have their own sizes. KITCHEN_STORY_WINDOW=WxH draws
// it at another size, to read the memory figures printed there.
constexpr eng::Size kSmallWindow{320, 568};

eng::Size storyWindow() {
    const char* asked = std::getenv("KITCHEN_STORY_WINDOW");
    int width = 0, height = 0;
    if (asked && std::sscanf(asked, "%dx%d", &width, &height) == 2 && width > 0 && height > 0)
        return {static_cast<float>(width), static_cast<float>(height)};
    return kSmallWindow;
}

struct Held {
    std::size_t textureBytes = 0;
    std::size_t residentBytes = 0;
};

double megabytes(std::size_t bytes) {
    return static_cast<double>(bytes) / (1024.0 * 1024.0);
}

// The story as --autoplay plays it from the main menu to the drawing phone,
// drawn only where it changes; then the host's pop back to the level list
// and the story once more from there.
class StoryMemory : public ::testing::Test {
protected:
    StoryMemory() : game(storyWindow()) {}

    void SetUp() override {
        frame.emplace(storyWindow(), eng::RedrawMode::Damage);
        ASSERT_TRUE(frame->ready());
        game.director().setRenderer(std::move(frame->renderer));
        kitchen_native_start(nullptr);
        ASSERT_TRUE(eng::Application::current()->onLaunch());
        autoplay::registerSceneSolvers();
        game.stepFrames(1);
    }

    // Plays until the player says the story ends; what is held then.
    Held playThrough() {
        player.emplace(input, kFrame, log);
        for (int i = 0; i < kMostFramesAPass && !player->finished(); ++i) {
            testing_support::programFrame(game, input, player);
            // As the program does: the driver holds no more than two frames.
            gltest::platform().present();
        }
        EXPECT_TRUE(player->finished()) << log.str();
        return {eng::gl::residentTextureBytes(), eng::process::residentBytes()};
    }

    testing_support::GameHarness game;
    std::optional<gltest::OwnFrame> frame;
    InputQueue input;
    std::ostringstream log;
    std::optional<autoplay::Player> player;
};

TEST_F(StoryMemory, ASecondPassHoldsNoMoreThanTheFirst) {
    const Held first = playThrough();
    Java_org_kitchenfun_game_AppActivity_myCppFunction(nullptr, nullptr);
    const Held second = playThrough();
    EXPECT_EQ(kit::sceneLayerName(game.runningScene()), "Drawing_Screen") << log.str();
    EXPECT_LE(second.textureBytes, first.textureBytes);
    std::cout << "story at " << storyWindow().width << "x" << storyWindow().height
              << ": GL textures " << megabytes(first.textureBytes) << " then "
              << megabytes(second.textureBytes) << " MB, resident "
              << megabytes(first.residentBytes) << " then " << megabytes(second.residentBytes)
              << " MB\n";
}

}  // namespace
