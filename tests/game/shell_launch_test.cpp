/*
 * Launches the native part as the platform would and reads what that leaves behind: settings,
 * music, story integers, the scene stack, the requested surface and the frame loop.
 * kitchen_native_start has to come first, since it creates the application that the tests then
 * fetch; onLaunch makes the view and runs the main menu. In the launch tests the harness exists
 * before both, so its recorders catch everything from the first step.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/GameState.h"
#include "app/NativeEntry.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/platform/Application.h"
#include "engine/platform/Platform.h"
#include "engine/render/TextureCache.h"
#include "scenes/common/SceneNames.h"
#include "tests/support/GameHarness.h"
#include "tests/support/WarningLog.h"

using eng::RecordingAudioPlayer;
using Kind = eng::RecordingAudioPlayer::Kind;

namespace {

// What happened to the background music, in order. The main menu, the first
// scene, restarts music that is switched on (stop, play) when it is made, so
// each launch that leaves the music on ends with that pair.
std::vector<Kind> musicOf(const RecordingAudioPlayer& audio) {
    std::vector<Kind> kinds;
    // Sound effects are left out, so the lists compare only the order of the music calls.
    for (const auto& event : audio.events())
        if (event.kind == Kind::MusicPlay || event.kind == Kind::MusicStop ||
            event.kind == Kind::MusicPause || event.kind == Kind::MusicResume)
            kinds.push_back(event.kind);
    return kinds;
}

class Launch : public ::testing::Test {
protected:
    // Loads the native part and launches it as the platform would.
    void launch() {
        kitchen_native_start(nullptr);
        ASSERT_NE(eng::Application::current(), nullptr);
        ASSERT_TRUE(eng::Application::current()->onLaunch());
    }
    std::vector<Kind> musicEvents() { return musicOf(game.audio()); }
    testing_support::GameHarness game;
};

TEST_F(Launch, FirstLaunchSwitchesSoundsOnAndStartsTheMusicAfterAStop) {
    launch();
    const auto& stored = game.settings().values();
    EXPECT_EQ(stored.at("LoadFrittime"), 1);
    EXPECT_EQ(stored.at("BG_Sound"), 1);
    EXPECT_EQ(stored.at("All_Sound"), 1);
    // The size check catches any further setting that a first launch might write.
    EXPECT_EQ(stored.size(), 3u);
    ASSERT_EQ(musicEvents(), (std::vector<Kind>{Kind::MusicStop, Kind::MusicPlay, Kind::MusicStop,
                                                Kind::MusicPlay}));
    const auto& events = game.audio().events();
    // The search cannot come up empty, because the fatal check above has already found a MusicPlay
    // in the list.
    const auto play = std::find_if(events.begin(), events.end(),
                                   [](const auto& event) { return event.kind == Kind::MusicPlay; });
    EXPECT_EQ(play->file, "PlayAreaBG.mp3");
    EXPECT_TRUE(play->loop);
}

// Making the window is the slowest step of a launch: the menu's background
// is already being decoded while it happens, and the menu shows that texture.
TEST_F(Launch, TheMenuBackgroundDecodesWhileTheWindowIsMade) {
    kitchen_native_start(nullptr);
    eng::Application* app = eng::Application::current();
    ASSERT_NE(app, nullptr);
    eng::TextureCache& cache = eng::Director::instance().textureCache();
    std::size_t picturesAtView = 0;
    // Has to be set between the native start and onLaunch. The count is taken inside the callback,
    // at the moment the window would be made, and the null view it returns does not stop the
    // launch.
    app->setViewMaker([&](const std::string&, const eng::SurfaceAttributes&) {
        picturesAtView = cache.size();
        return std::unique_ptr<eng::Platform>();
    });
    ASSERT_TRUE(app->onLaunch());
    EXPECT_EQ(picturesAtView, 1u);
    const eng::Texture* background = cache.get("MainScreen_bg.png");
    ASSERT_NE(background, nullptr);
    game.stepFrames(1);
    // The same pointer after a frame means that the menu drew the texture decoded early and did
    // not load a second one.
    EXPECT_EQ(cache.get("MainScreen_bg.png"), background) << "decoded twice";
}

TEST(LaterLaunch, PlaysMusicOnlyWhenTheMusicSwitchIsOn) {
    struct Case {
        bool music;
        std::vector<Kind> expected;
    };
    // With the music on, this launch plays without a stop before it, and the menu then adds its
    // own stop and play, which makes three events where a first launch has four.
    for (const Case& later :
         {Case{false, {}}, Case{true, {Kind::MusicPlay, Kind::MusicStop, Kind::MusicPlay}}}) {
        testing_support::GameHarness run;
        run.settings().setInteger("LoadFrittime", 1);
        run.settings().setBool("BG_Sound", later.music);
        // Taken after the test's own two writes, so any difference later comes from the launch.
        const auto before = run.settings().values();
        kitchen_native_start(nullptr);
        eng::Application::current()->onLaunch();
        const std::vector<Kind> kinds = musicOf(run.audio());
        EXPECT_EQ(kinds, later.expected) << "BG_Sound " << later.music;
        if (!kinds.empty()) {
            EXPECT_EQ(run.audio().currentMusic(), "PlayAreaBG.mp3");
        }
        EXPECT_EQ(run.settings().values(), before) << "a later launch writes no settings";
    }
}

TEST_F(Launch, SetsTheStoryIntegersButLeavesTheScrollPosition) {
    // Seven differs from the expected 1, so a launch that skipped one of them would show. The
    // scroll position gets 0 for the same reason: setting it to 1 with the others would be
    // noticed.
    Level_Index = Food_Index = Draw_Index = 7;
    Scroll_Index_Level = 0;
    launch();
    EXPECT_EQ(Level_Index, 1);
    EXPECT_EQ(Food_Index, 1);
    EXPECT_EQ(Draw_Index, 1);
    EXPECT_EQ(Scroll_Index_Level, 0);
}

TEST_F(Launch, RunsTheMainMenuAsTheRootAtSixtyFramesASecond) {
    // Switched on first, so that the later check proves the launch turns it off.
    game.director().setDisplayStats(true);
    launch();
    EXPECT_EQ(game.stackDepth(), 1u);
    EXPECT_EQ(kit::sceneLayerName(game.director().getSceneAt(0)), "MainMenu");
    EXPECT_FALSE(game.director().isDisplayingStats());
    // The interval is a float widened to double, and the comparison is exact, so 1.0 / 60 in
    // double precision would not match it.
    EXPECT_EQ(game.director().getAnimationInterval(), static_cast<double>(0.016666668f));
    game.stepFrames(1);
    EXPECT_EQ(game.runningScene(), game.director().getSceneAt(0));
}

TEST_F(Launch, MakesTheViewOnceWithTheGamesTitleAndSurface) {
    kitchen_native_start(nullptr);
    eng::Application& app = *eng::Application::current();
    std::vector<std::string> titles;
    eng::SurfaceAttributes asked;
    app.setViewMaker([&](const std::string& title, const eng::SurfaceAttributes& surface) {
        titles.push_back(title);
        asked = surface;
        return std::unique_ptr<eng::Platform>();
    });
    app.onLaunch();
    EXPECT_EQ(titles, std::vector<std::string>{"My Game"});
    EXPECT_EQ(std::vector<int>({asked.redBits, asked.greenBits, asked.blueBits, asked.alphaBits,
                                asked.depthBits, asked.stencilBits, asked.multisamples}),
              std::vector<int>({8, 8, 8, 8, 24, 8, 0}));
}

TEST_F(Launch, BackgroundStopsOnlyTheFrameLoopAndForegroundRestartsIt) {
    launch();
    game.stepFrames(2);
    // Drops the launch's own music, so that an empty list below means going to the background made
    // no sound calls.
    game.audio().clearEvents();
    eng::Application& app = *eng::Application::current();
    app.onBackground();
    const auto frames = game.director().getFrameCount();
    // The harness keeps stepping, but the stopped loop must not count a frame.
    game.stepFrames(5);
    EXPECT_EQ(game.director().getFrameCount(), frames);
    EXPECT_TRUE(game.audio().events().empty()) << "audio is not paused";
    EXPECT_EQ(game.stackDepth(), 1u);
    app.onForeground();
    game.stepFrames(5);
    // Exactly five more: the frames missed in the background are not made up.
    EXPECT_EQ(game.director().getFrameCount(), frames + 5);
}

TEST(NativeStart, WritesOneDebugLineTaggedMainAndReplacesTheApplication) {
    const testing_support::WarningLog log;
    kitchen_native_start(nullptr);
    eng::Application* first = eng::Application::current();
    kitchen_native_start(nullptr);

    // One entry for each start and nothing else; the log is opened first so that it hears both.
    ASSERT_EQ(log.entries.size(), 2u);
    for (const testing_support::WarningLog::Entry& line : log.entries) {
        EXPECT_EQ(line.level, eng::log::Level::Debug);
        EXPECT_EQ(line.tag, "main");
    }
    EXPECT_NE(eng::Application::current(), nullptr);
    EXPECT_NE(eng::Application::current(), first);
}

}  // namespace
