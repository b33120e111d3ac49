#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/DataFolder.h"
#include "app/GameState.h"
#include "app/SceneManager.h"
#include "engine/render/PaintCanvas.h"
#include "engine/render/PngCodec.h"
#include "scenes/common/SceneNames.h"
#include "scenes/common/SpriteFlags.h"
#include "scenes/common/StandInScene.h"
#include "scenes/play/Drawing_Screen.h"
#include "tests/game/PlaySceneContract.h"
#include "tests/support/GameHarness.h"
#include "tests/support/TempFolder.h"

namespace {

using eng::Vec2;
using testing_support::GameHarness;

// The drawing phone opened from a level list stand-in at a window size.
class DrawingTest : public ::testing::Test {
protected:
    DrawingTest() = default;

    // Pushes a new drawing phone (over the last one when there is one).
    void open(int drawIndex) {
        if (!game.runningScene()) game.start(kit::StandIn::createScene("LevelScreen"));
        Draw_Index = drawIndex;
        SceneManager::OnDrawing_Screen();
        game.stepFrames(1);
        screen = game.runningLayer<Drawing_Screen>();
        ASSERT_NE(screen, nullptr);
    }
    // Lets the pencils finish appearing.
    void settle() { game.stepSeconds(1.5); }

    Vec2 view(const eng::Node* node) { return GameHarness::viewOf(node); }
    eng::Sprite* pencil(int k) { return screen->pencils[static_cast<std::size_t>(k - 1)]; }
    // Index of the set (0: pencils 1-5, 1: pencils 6-10) whose pencils all
    // stand at full size, or -1 when not exactly one set does.
    int settledSet() {
        int shown = -1;
        for (int set = 0; set < 2; ++set) {
            int full = 0, gone = 0;
            for (int k = 1; k <= 5; ++k) {
                eng::Sprite* p = pencil(5 * set + k);
                full += p->isVisible() && p->getScaleX() == Drawing_Screen::kPencilScale;
                gone += !p->isVisible();
            }
            if (full == 5) {
                if (shown >= 0) return -1;
                shown = set;
            } else if (gone != 5) {
                return -1;
            }
        }
        return shown;
    }
    // A finger stroke over the page through `points` (window points, y up).
    void stroke(const std::vector<Vec2>& points) {
        std::vector<Vec2> path;
        for (Vec2 p : points) path.push_back(game.director().convertToUI(p));
        game.drag(path);
    }
    Vec2 pageCentre() { return screen->pageShape->getPosition(); }

    GameHarness game;
    Drawing_Screen* screen = nullptr;
};

TEST_F(DrawingTest, CreationCallsTheHostInOrderAndInvitesTheChildToColour) {
    open(1);
    const std::vector<std::string> expected{"IntertialCall", "ImagePermission",
                                            "BannerShow_Header"};
    const auto& calls = game.hostCalls();
    ASSERT_GE(calls.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(calls.end() - 3, calls.end()), expected);
    EXPECT_EQ(game.timesPlayed("Fillthecolor.wav"), 1);

    // Pencil 1 stands raised with its colour; the second set waits hidden.
    EXPECT_EQ(pencil(1)->getPositionY(), Drawing_Screen::kPencilUpY);
    EXPECT_EQ(screen->paintColour, Drawing_Screen::kPencilColours[0]);
    settle();
    EXPECT_EQ(settledSet(), 0);
    EXPECT_EQ(game.timesPlayed("Pop_sound.mp3"), 3);
    EXPECT_FALSE(kit::isReady(screen->pencilsPrevButton));
    EXPECT_TRUE(kit::isReady(screen->pencilsNextButton));
}

struct ClampCase {
    int drawIndex;
    int page;
    bool nextActive;
};

TEST_F(DrawingTest, CreationClampsThePageToOneToEleven) {
    const std::vector<ClampCase> cases{
        {-3, 1, true}, {0, 1, true}, {1, 1, true}, {10, 10, true}, {11, 11, false}, {15, 11, false},
    };
    for (const ClampCase& c : cases) {
        SCOPED_TRACE(c.drawIndex);
        open(c.drawIndex);
        EXPECT_EQ(Draw_Index, c.page);
        EXPECT_EQ(screen->pageShape->getFileName(), Drawing_Screen::pagePicture(c.page, 1));
        EXPECT_EQ(screen->pageOutline->getFileName(), Drawing_Screen::pagePicture(c.page, 2));
        EXPECT_EQ(kit::isReady(screen->nextPageButton), c.nextActive);
        // An inactive next button turns no page.
        game.tap(view(screen->nextPageButton));
        game.stepFrames(1);
        EXPECT_EQ(screen->pageShape->getFileName(),
                  Drawing_Screen::pagePicture(c.nextActive ? c.page + 1 : c.page, 1));
    }
}

TEST_F(DrawingTest, NextPageRunsToNineteenThenBackToOne) {
    open(10);
    std::vector<int> pages;
    for (int press = 0; press < 11; ++press) {
        game.tap(view(screen->nextPageButton));
        game.stepSeconds(0.4);
        const std::string shown = screen->pageShape->getFileName();
        for (int page = 1; page <= Drawing_Screen::kPages; ++page)
            if (shown == Drawing_Screen::pagePicture(page, 1)) pages.push_back(page);
        EXPECT_EQ(screen->pageOutline->getFileName(), Drawing_Screen::pagePicture(pages.back(), 2));
    }
    EXPECT_EQ(pages, (std::vector<int>{11, 12, 13, 14, 15, 16, 17, 18, 19, 1, 2}));
    EXPECT_EQ(Draw_Index, 2);
    EXPECT_EQ(game.timesPlayed("next.mp3"), 11);
    // The page grew back to its size.
    EXPECT_FLOAT_EQ(screen->pageShape->getScaleX(), 0.65f * screen->factorMin);
}

TEST_F(DrawingTest, EachPencilRaisesItselfAndGivesItsColour) {
    open(1);
    settle();
    for (int k = 1; k <= 10; ++k) {
        SCOPED_TRACE(k);
        if (k == 6) {
            game.tap(view(screen->pencilsNextButton));
            settle();
        }
        const int before = game.timesPlayed("Pencil_Up.mp3");
        game.tap(view(pencil(k)));
        EXPECT_EQ(game.timesPlayed("Pencil_Up.mp3"), before + 1);
        EXPECT_EQ(screen->paintColour, Drawing_Screen::kPencilColours[k - 1]);
        const int first = k <= 5 ? 1 : 6;
        for (int other = first; other < first + 5; ++other)
            EXPECT_EQ(pencil(other)->getPositionY(),
                      other == k ? Drawing_Screen::kPencilUpY : Drawing_Screen::kPencilDownY);
    }
    // The raised pencil again: same colour, the sound once more.
    const int before = game.timesPlayed("Pencil_Up.mp3");
    game.tap(view(pencil(10)));
    EXPECT_EQ(game.timesPlayed("Pencil_Up.mp3"), before + 1);
    EXPECT_EQ(screen->paintColour, (eng::Color3B{204, 153, 102}));
}

// However fast the arrows are pressed, once the pencils settle exactly the
// set of the last press is there, and exactly one arrow is active.
TEST_F(DrawingTest, FastArrowPressesLeaveExactlyOneSet) {
    const std::vector<std::vector<double>> pressGaps{
        {0.0},                 // one press
        {0.1, 0.1},            // next, back to the first set mid-way
        {0.05, 0.35, 0.2},     // next, prev while the second set appears, next again
        {0.2, 0.2, 0.2, 0.2},  // four quick presses
    };
    for (const auto& gaps : pressGaps) {
        SCOPED_TRACE(gaps.size());
        open(1);
        settle();
        bool second = false;
        for (double gap : gaps) {
            eng::Sprite* arrow = second ? screen->pencilsPrevButton : screen->pencilsNextButton;
            game.tap(view(arrow));
            second = !second;
            game.stepSeconds(gap);
        }
        settle();
        EXPECT_EQ(settledSet(), second ? 1 : 0);
        EXPECT_EQ(kit::isReady(screen->pencilsNextButton), !second);
        EXPECT_EQ(kit::isReady(screen->pencilsPrevButton), second);
    }
}

TEST_F(DrawingTest, PaintLandsOnlyWhileTheFingerMovesOverThePaintArea) {
    open(1);
    settle();
    eng::PaintCanvas* canvas = screen->paintCanvas;
    const Vec2 c = pageCentre();
    const float f = screen->factorMin;

    // A touch without movement paints nothing.
    game.tap(game.director().convertToUI(c));
    EXPECT_EQ(canvas->dotsPainted(), 0u);

    // From above the phone's screen into the page: nothing while the finger
    // is outside the paint area, then one dot per pixel of each move.
    const auto ui = [&](Vec2 p) { return game.director().convertToUI(p); };
    const Vec2 outside{c.x, screen->winSize.height - 5};
    game.press(ui(outside));
    game.moveTo(ui({c.x, outside.y - 10}));
    EXPECT_EQ(canvas->dotsPainted(), 0u);
    game.moveTo(ui({c.x, c.y + 40 * f}));
    const std::size_t entered = canvas->dotsPainted();
    EXPECT_NEAR(static_cast<float>(entered), outside.y - 10 - (c.y + 40 * f), 1.5f);
    game.moveTo(ui(c));
    EXPECT_NEAR(static_cast<float>(canvas->dotsPainted() - entered), 40 * f, 1.5f);
    game.release(ui(c));

    const std::size_t before = canvas->dotsPainted();
    stroke({outside, {c.x + 30, outside.y}});
    EXPECT_EQ(canvas->dotsPainted(), before);
}

TEST_F(DrawingTest, DeleteAndNextPageWipeThePaint) {
    open(1);
    settle();
    const Vec2 c = pageCentre();
    stroke({c, {c.x + 50, c.y}});
    ASSERT_GT(screen->paintCanvas->dotsPainted(), 0u);
    game.tap(view(screen->deleteButton));
    EXPECT_EQ(screen->paintCanvas->dotsPainted(), 0u);
    EXPECT_EQ(game.timesPlayed("10 - tools selcet.mp3"), 1);

    stroke({c, {c.x + 50, c.y}});
    ASSERT_GT(screen->paintCanvas->dotsPainted(), 0u);
    game.tap(view(screen->nextPageButton));
    EXPECT_EQ(screen->paintCanvas->dotsPainted(), 0u);
}

// What the scene publishes leads through one round of play: pick a pencil,
// paint, switch the set, pick again, paint again, turn the page, paint on.
TEST_F(DrawingTest, ThePublishedGesturesLeadThroughARound) {
    open(1);
    EXPECT_EQ(screen->awaitedGesture().kind, kit::Gesture::Kind::None);  // pencils appearing
    settle();
    const auto expect = [&](kit::Gesture::Kind kind, const eng::Node* target) {
        EXPECT_EQ(screen->awaitedGesture().kind, kind);
        EXPECT_EQ(screen->awaitedGesture().target.get(), target);
    };
    const Vec2 c = pageCentre();

    const eng::Node* first = screen->awaitedGesture().target.get();
    expect(kit::Gesture::Kind::Tap, first);
    EXPECT_TRUE(first == pencil(3));
    game.tap(view(first));
    expect(kit::Gesture::Kind::Rub, screen->pageShape);
    stroke({c, {c.x + 40, c.y}});
    expect(kit::Gesture::Kind::Tap, screen->pencilsNextButton);
    game.tap(view(screen->pencilsNextButton));
    expect(kit::Gesture::Kind::None, nullptr);
    settle();
    const eng::Node* second = screen->awaitedGesture().target.get();
    expect(kit::Gesture::Kind::Tap, second);
    EXPECT_TRUE(second == pencil(8));
    game.tap(view(second));
    expect(kit::Gesture::Kind::Rub, screen->pageShape);
    stroke({c, {c.x + 40, c.y}});
    expect(kit::Gesture::Kind::Tap, screen->nextPageButton);
    game.tap(view(screen->nextPageButton));
    game.stepSeconds(0.5);
    expect(kit::Gesture::Kind::Rub, screen->pageShape);
    EXPECT_FALSE(screen->hasHandedOff());
}

// On the last opening page the next button is off: the round skips the
// page turn and goes on painting.
TEST_F(DrawingTest, OnTheLastOpeningPageTheRoundPaintsOn) {
    open(15);
    settle();
    screen->step = Drawing_Screen::Step::TurnPage;
    screen->HandMoveCall();
    EXPECT_EQ(screen->awaitedGesture().kind, kit::Gesture::Kind::Rub);
    EXPECT_EQ(screen->step, Drawing_Screen::Step::FreePainting);
}

TEST_F(DrawingTest, BackButtonAndBackKeyAskTheHost) {
    open(1);
    game.tap(view(screen->backButton));
    EXPECT_EQ(game.hostCallCount("GoBack"), 1);
    EXPECT_EQ(game.timesPlayed("MenuOpen.mp3"), 1);
    game.pressBack();
    EXPECT_EQ(game.hostCallCount("GoBack"), 2);
}

// The drawing phone with its data folder in a fresh temporary folder.
class DrawingSaveTest : public DrawingTest {
protected:
    DrawingSaveTest() { SetWritableFolder(data.path().string()); }
    ~DrawingSaveTest() override { SetWritableFolder(previousFolder); }

    // Every name in the data folder, settings aside.
    std::vector<std::string> savedNames() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(data.path()))
            if (entry.path().filename() != "settings.ini")
                names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    // The file's inode: an atomic write puts a new file in place every time.
    ino_t fileId(const std::string& name) const {
        struct stat info {};
        return ::stat(data.file(name).c_str(), &info) == 0 ? info.st_ino : 0;
    }
    void tapSave() { game.tap(view(screen->saveButton)); }

    const std::string previousFolder = WritableFolder();
    testing_support::TempFolder data;
};

// One tap, one new picture of the page's box; nothing is written between
// taps, and a stroke that only ends on the button saves nothing.
TEST_F(DrawingSaveTest, EachTapOfSaveWritesThePageOnce) {
    open(1);
    settle();
    const Vec2 c = pageCentre();
    stroke({c, {c.x + 50, c.y}});
    EXPECT_TRUE(savedNames().empty());

    tapSave();
    ASSERT_EQ(savedNames(), std::vector<std::string>{"drawing_1.png"});
    EXPECT_EQ(game.timesPlayed("Drawing_Save.mp3"), 1);
    const eng::Image picture = eng::decodePng(data.file("drawing_1.png"));
    EXPECT_EQ(picture.width, screen->paintCanvas->pixelWidth());
    EXPECT_EQ(picture.height, screen->paintCanvas->pixelHeight());
    // The tap saved and did nothing else: no paint, no page turned.
    EXPECT_EQ(screen->paintCanvas->dotsPainted(), 50u);
    EXPECT_EQ(screen->shownPage(), 1);

    const ino_t first = fileId("drawing_1.png");
    game.stepSeconds(2);
    stroke({c, view(screen->saveButton)});
    EXPECT_EQ(fileId("drawing_1.png"), first);
    EXPECT_EQ(game.timesPlayed("Drawing_Save.mp3"), 1);

    tapSave();
    EXPECT_NE(fileId("drawing_1.png"), first);
    EXPECT_EQ(savedNames(), std::vector<std::string>{"drawing_1.png"});
    EXPECT_EQ(game.timesPlayed("Drawing_Save.mp3"), 2);
}

// The name comes from the page on the phone, never straight from the shared
// page number: after page 19 Draw_Index already reads 0.
TEST_F(DrawingSaveTest, TheFileIsNamedByThePageOnThePhone) {
    open(10);
    settle();
    for (int press = 0; press < 9; ++press) game.tap(view(screen->nextPageButton));
    ASSERT_EQ(Draw_Index, 0);
    tapSave();
    game.tap(view(screen->nextPageButton));
    game.tap(view(screen->nextPageButton));
    tapSave();
    EXPECT_EQ(savedNames(), (std::vector<std::string>{"drawing_19.png", "drawing_2.png"}));

    // A page number from outside the book still names a page of it.
    for (const auto& [page, name] :
         std::vector<std::pair<int, std::string>>{{-4, "drawing_1.png"},
                                                  {0, "drawing_1.png"},
                                                  {19, "drawing_19.png"},
                                                  {20, "drawing_19.png"},
                                                  {1 << 30, "drawing_19.png"}})
        EXPECT_EQ(Drawing_Screen::savedPageFile(page), name) << page;
}

// A write that fails leaves no piece of a picture and no leftover behind,
// plays no sound, and the phone goes on.
TEST_F(DrawingSaveTest, AFailedSaveLeavesNoPartialFile) {
    // A folder stands where the picture would go, so the last step fails.
    std::filesystem::create_directory(data.file("drawing_1.png"));
    open(1);
    settle();
    tapSave();
    EXPECT_EQ(savedNames(), std::vector<std::string>{"drawing_1.png"});
    EXPECT_TRUE(std::filesystem::is_empty(data.file("drawing_1.png")));
    EXPECT_EQ(game.timesPlayed("Drawing_Save.mp3"), 0);

    // A file stands where the data folder would be made.
    std::ofstream(data.file("blocked")) << "x";
    SetWritableFolder(data.file("blocked") + "/kitchen");
    tapSave();
    EXPECT_EQ(savedNames(), (std::vector<std::string>{"blocked", "drawing_1.png"}));
    EXPECT_EQ(game.timesPlayed("Drawing_Save.mp3"), 0);

    const Vec2 c = pageCentre();
    stroke({c, {c.x + 20, c.y}});
    EXPECT_GT(screen->paintCanvas->dotsPainted(), 0u);
}

}  // namespace

// The last scene of the story: it never hands over.
KITCHEN_PLAY_SCENE_CONTRACT(
    Drawing,
    [] {
        Draw_Index = 1;
        SceneManager::OnDrawing_Screen();
    },
    0);
