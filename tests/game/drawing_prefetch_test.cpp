#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/GameState.h"
#include "app/Story.h"
#include "engine/render/PngCodec.h"
#include "engine/render/TextureCache.h"
#include "host/StartScene.h"
#include "scenes/menus/LevelScreen.h"
#include "scenes/play/Drawing_Screen.h"
#include "tests/support/GameHarness.h"
#include "tests/support/WarningLog.h"

namespace {

using testing_support::GameHarness;
using testing_support::WarningLog;
using Touch = eng::Button::TouchEventType;

constexpr int kDrawingEntry = 11;

// The pictures the cache started to load, by file name, in order: it reads
// each one's size as it starts one.
class LoadLog {
public:
    explicit LoadLog(eng::TextureCache& cache) {
        cache.setDecoder(eng::decodePng, [this](const std::string& path) {
            started.push_back(std::filesystem::path(path).filename().string());
            return eng::pngSize(path);
        });
    }
    int timesStarted(const std::string& name) const {
        return static_cast<int>(std::count(started.begin(), started.end(), name));
    }
    std::vector<std::string> started;
};

// A finger that comes down on the drawing entry starts the phone's big
// pictures, which the phone then takes over instead of loading them again;
// the phone's own creation starts them before any other picture. Other
// entries prefetch nothing.
TEST(DrawingPrefetch, TheDrawingEntryStartsThePhonesBigPicturesWhenTouched) {
    GameHarness game;
    game.settings().setInteger("Load_Doodle_SC", 1);
    game.start(LevelScreen::createScene());
    auto* list = game.runningLayer<LevelScreen>();
    ASSERT_NE(list, nullptr);
    const auto button = [list](int entry) {
        return list->levelButtons[static_cast<std::size_t>(entry - 1)];
    };
    Draw_Index = 3;
    const std::vector<std::string> opening = Drawing_Screen::openingPictures();
    LoadLog log(game.director().textureCache());

    list->onScrollViewAction_Main(button(1), Touch::Began);
    EXPECT_TRUE(log.started.empty());
    list->onScrollViewAction_Main(button(kDrawingEntry), Touch::Began);
    EXPECT_EQ(log.started, opening);

    list->onScrollViewAction_Main(button(kDrawingEntry), Touch::Ended);
    game.stepFrames(1);
    ASSERT_EQ(game.topLayerName(), "Drawing_Screen");
    for (const std::string& picture : opening) EXPECT_EQ(log.timesStarted(picture), 1) << picture;
    EXPECT_NE(std::find(opening.begin(), opening.end(), "DrawingBook_Img_3_1.png"), opening.end());
}

// The kitchen's end, its next button, starts the phone's biggest pictures,
// as the story's step after the kitchen prepares for the phone: only the
// first few, while the kitchen still shows its own.
TEST(DrawingPrefetch, TheStepBeforeThePhonePreparesItsBigPictures) {
    GameHarness game;
    eng::TextureCache& cache = game.director().textureCache();
    LoadLog log(cache);
    story::prepare(StoryStep::AfterFridge);
    EXPECT_TRUE(log.started.empty()) << "the kitchen has no pictures worth starting early";

    story::prepare(StoryStep::AfterKitchen);
    // The phone's switch purges first, which prefetches outlive; past it,
    // with the pictures' folder forgotten, only prefetched ones are found.
    cache.purgeAll();
    cache.setSearchPaths({});
    WarningLog warnings;
    std::vector<std::string> prepared;
    for (const std::string& picture : Drawing_Screen::openingPictures())
        if (cache.get(picture)) prepared.push_back(picture);
    const std::vector<std::string> opening = Drawing_Screen::openingPictures();
    ASSERT_FALSE(prepared.empty());
    ASSERT_LT(prepared.size(), opening.size());
    EXPECT_TRUE(std::equal(prepared.begin(), prepared.end(), opening.begin()));
}

// Opened without a touch (the story's way), the phone still starts its big
// pictures first.
TEST(DrawingPrefetch, ThePhoneStartsItsBigPicturesFirst) {
    GameHarness game;
    LoadLog log(game.director().textureCache());
    const std::vector<std::string> opening = Drawing_Screen::openingPictures();
    game.start(Drawing_Screen::createScene());
    ASSERT_GE(log.started.size(), opening.size());
    log.started.resize(opening.size());
    EXPECT_EQ(log.started, opening);
}

// `--start drawing` opens the level list as a child would reach the phone,
// and its pictures start decoding then, as under a finger on the entry.
TEST(DrawingPrefetch, StartingAtThePhoneStartsItsBigPicturesWithTheLevelList) {
    GameHarness game;
    LoadLog log(game.director().textureCache());
    openLevelListFor("drawing", std::nullopt, std::nullopt);
    const std::vector<std::string> opening = Drawing_Screen::openingPictures();
    ASSERT_GE(log.started.size(), opening.size());
    EXPECT_TRUE(std::equal(opening.begin(), opening.end(), log.started.end() - opening.size()));
}

}  // namespace
