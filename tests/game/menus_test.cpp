/*
 * Drives the main menu and the level list through a headless game harness and checks what they
 * leave behind. The two fixtures follow one pattern: show() prepares stored settings or globals,
 * starts a scene and fetches its running layer, then the test taps nodes, steps game time, and
 * reads node state, the store, the recorded audio and the host calls. Storage has to be prepared
 * before the scene is created, and time has to be stepped before a scene change is checked.
 * Scroll_Index_Level, Level_Index and the wanted autoplay entry live outside the harness, so tests
 * set them explicitly. The later tests lay both menus out on several window shapes and let the
 * autoplay player find its way through them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/GameState.h"
#include "app/SceneManager.h"
#include "engine/base/AffineTransform.h"
#include "engine/widgets/Menu.h"
#include "engine/widgets/ScrollView.h"
#include "host/InputQueue.h"
#include "host/InputScript.h"
#include "host/autoplay/Player.h"
#include "scenes/common/SceneNames.h"
#include "scenes/menus/LevelScreen.h"
#include "scenes/menus/MainMenu.h"
#include "tests/support/GameHarness.h"

namespace {

using eng::RecordingAudioPlayer;
using testing_support::GameHarness;
using testing_support::HeadlessApp;
using K = RecordingAudioPlayer::Kind;

// Both knobs share these two pictures, so one pair of names serves the music and the sound switch.
constexpr const char* kOn = "Mainscreen_Screenon_btn.png";
constexpr const char* kOff = "Mainscreen_Screenoff_btn.png";

int countOf(const std::vector<std::string>& list, const std::string& item) {
    return static_cast<int>(std::count(list.begin(), list.end(), item));
}

// The music player calls so far (play, stop, pause), in order.
std::vector<K> musicEvents(const RecordingAudioPlayer& audio) {
    std::vector<K> kinds;
    // Effects are recorded in the same event list, so they are filtered out here; a click sound
    // between a stop and a play does not disturb the expected sequence.
    for (const auto& event : audio.events())
        if (event.kind == K::MusicPlay || event.kind == K::MusicStop || event.kind == K::MusicPause)
            kinds.push_back(event.kind);
    return kinds;
}

// ---------------------------------------------------------------------------------------
// Main menu

struct MainMenuTest : ::testing::Test {
    // An empty optional leaves its key unwritten, so the menu has to fall back on its own default.
    // The writes come before createScene() because the menu places its knobs and audio from the
    // store as it is shown. ASSERT_NE returns from this helper, not from the test that called it.
    void show(std::optional<bool> music, std::optional<bool> sound) {
        if (music) game.settings().setBool("BG_Sound", *music);
        if (sound) game.settings().setBool("All_Sound", *sound);
        game.start(MainMenu::createScene());
        menu = game.runningLayer<MainMenu>();
        ASSERT_NE(menu, nullptr);
    }
    // Steps 0.6 s after the tap before the popup is used. Callers that count sounds clear the
    // recorded events afterwards, so nothing from the showing or the opening is counted.
    void openPopup() {
        game.tap(HeadlessApp::viewOf(menu->settingsButton));
        game.stepSeconds(0.6);
        ASSERT_TRUE(menu->settingsPopup->isVisible());
    }
    std::string runningName() { return kit::sceneLayerName(game.runningScene()); }

    GameHarness game;
    // Points into the running scene, so it has to be fetched again with runningLayer() after the
    // scene is replaced.
    MainMenu* menu = nullptr;
};

// One row of stored input and the state expected from it. The rows are filled by position, so the
// field order must match the initialisers. A switch that is on puts its knob at x 320, one that is
// off at 445; sound off means an effects volume of 0.01 rather than 0.
struct StoredSwitches {
    std::optional<bool> music, sound;
    float musicKnobX, soundKnobX;
    const char *musicPicture, *soundPicture;
    float effectsVolume;
    bool musicRestarted;
};

class MainMenuShowing : public MainMenuTest,
                        public ::testing::WithParamInterface<StoredSwitches> {};

// Checks a freshly shown menu before any tap. The switches differ only in x, as each knob keeps
// its own height: 270 for music, 166 for sound.
TEST_P(MainMenuShowing, PutsTheKnobsAndTheAudioWhereTheStoreSays) {
    const StoredSwitches& c = GetParam();
    show(c.music, c.sound);
    EXPECT_EQ(menu->musicKnob->getPosition(), eng::Vec2(c.musicKnobX, 270));
    EXPECT_EQ(menu->soundKnob->getPosition(), eng::Vec2(c.soundKnobX, 166));
    EXPECT_EQ(menu->musicKnob->getFileName(), c.musicPicture);
    EXPECT_EQ(menu->soundKnob->getFileName(), c.soundPicture);
    EXPECT_FLOAT_EQ(game.audio().getEffectsVolume(), c.effectsVolume);
    // With music on, the menu stops the player before it plays; with music off or unset it makes
    // no music call at all, so the expected list is empty.
    const std::vector<K> restart = {K::MusicStop, K::MusicPlay};
    EXPECT_EQ(musicEvents(game.audio()), c.musicRestarted ? restart : std::vector<K>{});
    if (c.musicRestarted) {
        EXPECT_EQ(game.audio().currentMusic(), "PlayAreaBG.mp3");
    }
    EXPECT_FALSE(menu->settingsPopup->isVisible());
    // Compares the whole list, so a second banner call or any other host call during the showing
    // fails too.
    EXPECT_EQ(game.hostCalls(), std::vector<std::string>{"BannerHide"});
}

// The first row pins the default: a switch that was not stored behaves as off. In the last row
// music is on (320, restarted) while sound is off (445, volume 0.01), which shows that the two
// settings do not affect each other.
INSTANTIATE_TEST_SUITE_P(
    Switches, MainMenuShowing,
    ::testing::Values(StoredSwitches{{}, {}, 445, 445, kOff, kOff, 0.01f, false},
                      StoredSwitches{true, true, 320, 320, kOn, kOn, 1.0f, true},
                      StoredSwitches{false, true, 445, 320, kOff, kOn, 1.0f, false},
                      StoredSwitches{true, false, 320, 445, kOn, kOff, 0.01f, true}),
    [](const auto& test) {
        // Builds names such as MusicUnsetSoundUnset or MusicOffSoundOn. Googletest needs them
        // unique within the suite and made of letters, digits and underscores.
        auto name = [](std::optional<bool> on) { return on ? (*on ? "On" : "Off") : "Unset"; };
        return std::string("Music") + name(test.param.music) + "Sound" + name(test.param.sound);
    });

TEST_F(MainMenuTest, EveryShowingRestartsTheMusicFromTheBeginning) {
    show(true, true);
    // Replaces the menu with a new one while its music is already playing. The second stop and
    // play pair proves that the music is restarted, not left running.
    SceneManager::ReplaceOrRun(&MainMenu::createScene);
    game.stepFrames(1);
    EXPECT_EQ(musicEvents(game.audio()),
              (std::vector<K>{K::MusicStop, K::MusicPlay, K::MusicStop, K::MusicPlay}));
}

TEST_F(MainMenuTest, SwitchesChangeTheStoreAndAudioAtOnceAndHoldAtTheNextLaunch) {
    show(true, true);
    openPopup();
    // Drops the stop and play made by show(), so the checks below see just what the switches do.
    game.audio().clearEvents();

    game.tap(HeadlessApp::viewOf(menu->musicTrack));
    EXPECT_FALSE(game.settings().getBool("BG_Sound"));
    // Switching off pauses the music; the stop belongs to switching on, where it comes before the
    // play.
    EXPECT_EQ(musicEvents(game.audio()), std::vector<K>{K::MusicPause});
    game.tap(HeadlessApp::viewOf(menu->soundTrack));
    EXPECT_FALSE(game.settings().getBool("All_Sound"));
    EXPECT_FLOAT_EQ(game.audio().getEffectsVolume(), 0.01f);
    // Each of the two switch taps plays this sound once, the one that turns the sound off
    // included.
    EXPECT_EQ(countOf(game.audio().effectsPlayed(), "MenuOpen.mp3"), 2);
    // Store and audio were checked straight after the taps; the knobs get half a second to reach
    // their new place and picture.
    game.stepSeconds(0.5);
    EXPECT_EQ(menu->musicKnob->getPosition(), eng::Vec2(445, 270));
    EXPECT_EQ(menu->musicKnob->getFileName(), kOff);
    EXPECT_EQ(menu->soundKnob->getPosition(), eng::Vec2(445, 166));
    EXPECT_EQ(menu->soundKnob->getFileName(), kOff);

    // The next launch's menu reads the same store.
    SceneManager::ReplaceOrRun(&MainMenu::createScene);
    game.stepFrames(1);
    // The old layer went with its scene, so the pointer is refreshed before the knobs are read.
    menu = game.runningLayer<MainMenu>();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->musicKnob->getPosition(), eng::Vec2(445, 270));
    EXPECT_EQ(menu->soundKnob->getPosition(), eng::Vec2(445, 166));

    // Switching back on restarts the music from its start and turns effects up.
    openPopup();
    game.audio().clearEvents();
    game.tap(HeadlessApp::viewOf(menu->musicTrack));
    game.tap(HeadlessApp::viewOf(menu->soundTrack));
    EXPECT_EQ(musicEvents(game.audio()), (std::vector<K>{K::MusicStop, K::MusicPlay}));
    EXPECT_TRUE(game.settings().getBool("BG_Sound"));
    EXPECT_TRUE(game.settings().getBool("All_Sound"));
    EXPECT_FLOAT_EQ(game.audio().getEffectsVolume(), 1.0f);
    game.stepSeconds(0.5);
    EXPECT_EQ(menu->musicKnob->getPosition(), eng::Vec2(320, 270));
    EXPECT_EQ(menu->soundKnob->getFileName(), kOn);
}

TEST_F(MainMenuTest, PopupTakesOnlyItsItemsAndOkClosesIt) {
    show(true, true);
    openPopup();
    // Cleared so that the empty effects list below speaks for the three taps alone.
    game.audio().clearEvents();
    // A corner of the card, the space between its icons, and the like button behind the dim.
    game.tap(HeadlessApp::viewOf(menu->settingsPopup, {40, 400}));
    game.tap(HeadlessApp::viewOf(menu->settingsPopup, {120, 220}));
    game.tap(HeadlessApp::viewOf(menu->likeButton));
    // Two seconds is longer than the 1.5 s between Play and the list, so a tap that had started
    // Play would show up as a different running scene.
    game.stepSeconds(2);
    EXPECT_TRUE(menu->settingsPopup->isVisible());
    EXPECT_EQ(menu->step, MainMenu::Step::WaitingForPlay);
    EXPECT_TRUE(game.audio().effectsPlayed().empty());
    EXPECT_EQ(countOf(game.hostCalls(), "RateGame"), 0);
    EXPECT_TRUE(game.settings().getBool("BG_Sound"));
    EXPECT_EQ(runningName(), "MainMenu");

    game.tap(HeadlessApp::viewOf(menu->okButton));
    EXPECT_EQ(game.audio().effectsPlayed(), std::vector<std::string>{"Button_Effect.mp3"});
    // Brackets the closing: the popup is still visible 0.3 s after OK and gone by 0.5 s, together
    // with the dim behind it.
    game.stepSeconds(0.3);
    EXPECT_TRUE(menu->settingsPopup->isVisible());
    game.stepSeconds(0.2);
    EXPECT_FALSE(menu->settingsPopup->isVisible());
    EXPECT_FALSE(menu->dimLayer->isVisible());
}

TEST_F(MainMenuTest, PlayIsTakenOnceAndTheListComesAfterOneAndAHalfSeconds) {
    show(true, true);
    game.tap(HeadlessApp::viewOf(menu->playButton));
    EXPECT_EQ(menu->step, MainMenu::Step::GoingToTheList);
    EXPECT_NE(menu->lastParticle, nullptr) << "no balloon burst";
    // The second tap comes while the first is still counting down. At 0.5 + 0.8 = 1.3 s the menu
    // is still running, and at 1.6 s the list is there. Had the second tap restarted the wait, the
    // list would come at about 2 s and the last checks would fail.
    game.stepSeconds(0.5);
    game.tap(HeadlessApp::viewOf(menu->playButton));
    EXPECT_EQ(countOf(game.audio().effectsPlayed(), "next.mp3"), 1);
    game.stepSeconds(0.8);
    EXPECT_EQ(runningName(), "MainMenu");
    game.stepSeconds(0.3);
    EXPECT_EQ(runningName(), "LevelScreen");
    // Depth 1 shows that the list replaced the menu instead of being pushed on top of it.
    EXPECT_EQ(game.stackDepth(), 1u);
}

// The wait after Play blocks a second Play but not the like button, and rating the game does not
// cancel the way to the list.
TEST_F(MainMenuTest, LikeRightAfterPlayRatesAndStillGoesOn) {
    show(true, true);
    game.tap(HeadlessApp::viewOf(menu->playButton));
    game.tap(HeadlessApp::viewOf(menu->likeButton));
    EXPECT_EQ(countOf(game.hostCalls(), "RateGame"), 1);
    EXPECT_EQ(countOf(game.audio().effectsPlayed(), "ClickOnButton.mp3"), 1);
    game.stepSeconds(1.6);
    EXPECT_EQ(runningName(), "LevelScreen");
}

TEST_F(MainMenuTest, BackKeyEndsTheGameEvenWithThePopupOpen) {
    show(true, true);
    openPopup();
    // A neighbouring key code goes first, to show that the game ends on the back key and not on
    // any released key.
    game.director().eventDispatcher().keyReleased(eng::kKeyBack + 1);
    EXPECT_FALSE(game.director().hasEnded());
    game.pressBack();
    EXPECT_TRUE(game.director().hasEnded());
}

// ---------------------------------------------------------------------------------------
// Level list

struct LevelScreenTest : ::testing::Test {
    // Writes the first-visit flag and the scroll index before the scene is created, since the list
    // decides its glide and start position from them. Scroll_Index_Level is set on every call
    // because it is a global that keeps the value an earlier test left.
    void show(bool visitedBefore, int scrollIndex = 0) {
        if (visitedBefore) game.settings().setInteger("Load_Doodle_SC", 1);
        Scroll_Index_Level = scrollIndex;
        game.start(LevelScreen::createScene());
        list = game.runningLayer<LevelScreen>();
        ASSERT_NE(list, nullptr);
    }
    float innerY() { return list->levelList->getInnerContainerPosition().y; }
    // Entries count from 1 and the vector from 0, so entry 12 is levelButtons[11]. The entry must
    // lie within 1 to LevelScreen::kEntries, as nothing checks the range.
    eng::Button* button(int entry) {
        return list->levelButtons[static_cast<std::size_t>(entry - 1)];
    }
    std::string runningName() { return kit::sceneLayerName(game.runningScene()); }

    // 1100 - 1370 = -270. At y 0 the list shows its bottom, so the position falls from 0 to -270
    // on the way up.
    static constexpr float kTopY = 1100 - 1370;  // the inner container's top position

    GameHarness game;
    LevelScreen* list = nullptr;
};

TEST_F(LevelScreenTest, FirstVisitGlidesFromBottomToTopOnceThenPulses) {
    show(false);
    // The flag is stored as soon as the list is shown, not when the glide ends, so leaving halfway
    // still counts as a visit.
    EXPECT_EQ(game.settings().getInteger("Load_Doodle_SC"), 1);
    EXPECT_FLOAT_EQ(innerY(), 0) << "starts at the bottom";
    EXPECT_FALSE(list->touchListener->isEnabled());
    // At 1.05 s touches are already back on although the list is still moving. After 2.35 s more,
    // 3.4 s in all, it rests at the top and each button runs exactly one action, its pulse.
    game.stepSeconds(1.05);
    EXPECT_TRUE(list->touchListener->isEnabled());
    EXPECT_GT(innerY(), kTopY) << "still gliding";
    EXPECT_EQ(button(1)->getNumberOfRunningActions(), 0u) << "no pulse during the glide";
    game.stepSeconds(2.35);
    EXPECT_FLOAT_EQ(innerY(), kTopY);
    for (eng::Button* b : list->levelButtons) EXPECT_EQ(b->getNumberOfRunningActions(), 1u);
    game.stepSeconds(1.2);  // button 1 waits 1 s, then shrinks
    EXPECT_LT(button(1)->getScaleX(), 1.0f);
    EXPECT_EQ(game.hostCalls(), std::vector<std::string>{"BannerHide"});
}

TEST_F(LevelScreenTest, LaterVisitsSkipTheGlideAndPulseAtOnce) {
    show(true);
    EXPECT_EQ(list->firstGlide, LevelScreen::FirstGlide::Done);
    EXPECT_TRUE(list->touchListener->isEnabled());
    EXPECT_FLOAT_EQ(innerY(), kTopY);
    // At 0.2 s entry 1 is still in its one-second lead and keeps scale 1, while entry 7 has begun
    // to shrink.
    game.stepSeconds(0.2);
    EXPECT_LT(button(7)->getScaleX(), 1.0f) << "entry 7 pulses without a lead";
    EXPECT_FLOAT_EQ(button(1)->getScaleX(), 1.0f);
    // Runs past the 3.4 s in which a first visit has finished its glide, so a glide that started
    // late would be caught here.
    game.stepSeconds(4);
    EXPECT_FLOAT_EQ(innerY(), kTopY);
}

// The pair holds the scroll index and the inner container's expected y.
class ScrollRestore : public LevelScreenTest,
                      public ::testing::WithParamInterface<std::pair<int, float>> {};

TEST_P(ScrollRestore, GoesBackToWhereTheLastEntryWas) {
    show(true, GetParam().first);
    EXPECT_FLOAT_EQ(innerY(), GetParam().second);
}

// Index 0 gives the top at -270, index 1 gives -260, a little below it, and index 2 gives the
// bottom. LevelEntry shows where the values come from: entries 1 to 10 store 1, entries 11 and 12
// store 2.
INSTANTIATE_TEST_SUITE_P(ScrollIndex, ScrollRestore,
                         ::testing::Values(std::pair{0, LevelScreenTest::kTopY},
                                           std::pair{1, -260.0f}, std::pair{2, 0.0f}),
                         [](const auto& test) {
                             return "Index" + std::to_string(test.param.first);
                         });

struct EntryCase {
    int entry;
    int scrollIndex;
    int levelIndex;      // 0: left as it was
    const char* target;  // the pushed layer, or the host call for the last entry
};

class LevelEntry : public LevelScreenTest, public ::testing::WithParamInterface<EntryCase> {};

TEST_P(LevelEntry, SetsTheSharedIntegersAndOpensItsTarget) {
    const EntryCase& c = GetParam();
    show(true);
    // 99 is a marker that no row expects from the screen, so an entry that leaves Level_Index
    // alone can be told from one that writes it.
    Level_Index = 99;
    // Calls the handler directly, so the result does not depend on whether the button is scrolled
    // into view.
    list->onScrollViewAction_Main(button(c.entry), eng::Button::TouchEventType::Ended);
    game.stepFrames(1);
    // The entry's own sound comes first; the scene it opens may greet with its own.
    ASSERT_FALSE(game.audio().effectsPlayed().empty());
    EXPECT_EQ(game.audio().effectsPlayed().front(), "LevelIcon.mp3");
    EXPECT_EQ(Scroll_Index_Level, c.scrollIndex);
    EXPECT_EQ(Level_Index, c.levelIndex ? c.levelIndex : 99);
    // The last entry asks the host instead of opening a scene, so the list stays running at depth
    // 1. The others push their scene, which leaves the list beneath it at depth 2.
    if (c.entry == LevelScreen::kEntries) {
        EXPECT_EQ(game.hostCalls().back(), c.target);
        EXPECT_EQ(runningName(), "LevelScreen");
        EXPECT_EQ(game.stackDepth(), 1u);
    } else {
        EXPECT_EQ(runningName(), c.target);
        EXPECT_EQ(game.stackDepth(), 2u);
    }
}

// Entries 5 to 8 open the same scene and differ by Level_Index alone, which does not follow their
// order: 5 gives 3, 6 gives 2, 7 gives 4 and 8 gives 1.
INSTANTIATE_TEST_SUITE_P(
    Entries, LevelEntry,
    ::testing::Values(EntryCase{1, 1, 0, "CollectToolScreen"}, EntryCase{2, 1, 0, "MatchAndShadow"},
                      EntryCase{3, 1, 0, "VegCuttingScreen"},
                      EntryCase{4, 1, 0, "FruitCuttingScreen"},
                      EntryCase{5, 1, 3, "Eat_FoodScreen"}, EntryCase{6, 1, 2, "Eat_FoodScreen"},
                      EntryCase{7, 1, 4, "Eat_FoodScreen"}, EntryCase{8, 1, 1, "Eat_FoodScreen"},
                      EntryCase{9, 1, 0, "FridgeCleaning"}, EntryCase{10, 1, 0, "KitchenCleaning"},
                      EntryCase{11, 2, 0, "Drawing_Screen"}, EntryCase{12, 2, 0, "MoreGame"}),
    [](const auto& test) { return "Entry" + std::to_string(test.param.entry); });

TEST_F(LevelScreenTest, OnlyATouchThatEndsOnAButtonOpensIt) {
    show(true);
    using T = eng::Button::TouchEventType;
    for (T type : {T::Began, T::Moved, T::Canceled}) list->onScrollViewAction_Main(button(1), type);
    // An ended touch whose sender is the layer itself, not one of the buttons, must be ignored as
    // well.
    list->onScrollViewAction_Main(list, T::Ended);
    // A finger that slides off a button into a scroll, and one lifted beside it.
    const eng::Vec2 start = HeadlessApp::viewOf(button(3));
    // The finger travels 120 units in two steps, so the release belongs to a scroll even though
    // the touch began on a button.
    game.drag({start, start + eng::Vec2(0, -60), start + eng::Vec2(0, -120)});
    game.press(HeadlessApp::viewOf(button(4)));
    game.stepFrames(1);
    game.release(HeadlessApp::viewOf(list->listFrame, {320, 1120}));
    game.stepFrames(2);
    EXPECT_EQ(runningName(), "LevelScreen");
    EXPECT_TRUE(game.audio().effectsPlayed().empty());
    // Still the 0 that show() set: a touch that opens nothing must not change the remembered
    // scroll position either.
    EXPECT_EQ(Scroll_Index_Level, 0);

    game.stepSeconds(1);
    // The counterpart to the touches above: a real tap still works after them, and entry 5 sets
    // Level_Index to 3 as in its LevelEntry row.
    game.tap(HeadlessApp::viewOf(button(5)));
    game.stepFrames(1);
    EXPECT_EQ(runningName(), "Eat_FoodScreen");
    EXPECT_EQ(Level_Index, 3);
}

// Taps that all land before the next frame open one scene, not one each.
TEST_F(LevelScreenTest, SeveralTapsInOneFrameOpenOneScene) {
    show(true);
    // No frame is stepped inside the loop, so all three releases arrive before the first push can
    // take effect. The first tap wins: depth is 2, not 4, and the scene is that of entry 1.
    for (int entry : {1, 2, 3}) {
        game.press(HeadlessApp::viewOf(button(entry)));
        game.release(HeadlessApp::viewOf(button(entry)));
    }
    game.stepFrames(1);
    EXPECT_EQ(game.stackDepth(), 2u);
    EXPECT_EQ(runningName(), "CollectToolScreen");
}

TEST_F(LevelScreenTest, BackButtonAndBackKeyReturnToTheMainMenu) {
    show(false);  // the layer's own touches are off during the first glide
    ASSERT_FALSE(list->touchListener->isEnabled());
    // The back button sits in its own menu, so it still answers while the layer's touch listener
    // is disabled.
    const eng::Node* back = list->backMenu->getChildren().front();
    game.tap(HeadlessApp::viewOf(back));
    game.stepFrames(1);
    EXPECT_EQ(runningName(), "MainMenu");
    EXPECT_EQ(game.stackDepth(), 1u);

    // Shows the list again to try the back key. Depth 1 after both ways out means that the main
    // menu replaces the list and scenes do not pile up.
    SceneManager::ReplaceOrRun(&LevelScreen::createScene);
    game.stepFrames(1);
    ASSERT_EQ(runningName(), "LevelScreen");
    game.pressBack();
    game.stepFrames(1);
    EXPECT_EQ(runningName(), "MainMenu");
    EXPECT_EQ(game.stackDepth(), 1u);
}

// ---------------------------------------------------------------------------------------
// Both menus on windows of other shapes

// A node's scale on screen along its x and y axes.
eng::Vec2 screenScale(const eng::Node& node) {
    // (a, b) is where the node's x axis lands on screen and (c, d) where its y axis does, so their
    // lengths are the scales, whatever the rotation. A node at scale 0.5 turned by 90 degrees has
    // a = 0 and b = 0.5 and still gives 0.5.
    const eng::AffineTransform t = node.nodeToWorldTransform();
    return {std::hypot(t.a, t.b), std::hypot(t.c, t.d)};
}

// The parameter is the window size. The harness is built inside the test, because it needs that
// size when it is constructed.
class MenuArtShape : public ::testing::TestWithParam<eng::Size> {};

// The table and the list frame are stretched to the window; what they carry
// must still look like the design, only larger or smaller by factorMin.
TEST_P(MenuArtShape, PropsAndThumbnailsKeepTheirShapeAndDesignSize) {
    const eng::Size window = GetParam();
    GameHarness game(window);
    // The smaller of the two stretch factors. For 1536 x 2048 they are 2.4 and about 1.80, so
    // height decides; for 1080 x 2400 they are 1.6875 and about 2.11, so width decides.
    const float factorMin = std::min(window.width / 640, window.height / 1136);
    const bool designWindow = window.width == 640 && window.height == 1136;
    // Checks each axis on its own, so a prop that is squashed in one direction fails even if the
    // other is right.
    const auto expectEven = [&](const eng::Node& node, float designScale, const std::string& what) {
        const eng::Vec2 net = screenScale(node);
        EXPECT_NEAR(net.x, designScale * factorMin, 1e-4f) << what;
        EXPECT_NEAR(net.y, designScale * factorMin, 1e-4f) << what;
    };

    // Design scale of each prop on the table, keyed by picture. The child count is compared with
    // this map and at() throws for an unknown picture, so a prop added to the table needs a row
    // here.
    const std::map<std::string, float> groupScale = {
        {"TosterMakerScreen_plate_tost_shadow.png", 0.35f},
        {"VegitableCutting_egg_bwol.png", 0.65f},
        {"SoupScreen_stove.png", 0.4f},
        {"JuiceMakerScreen_bottom_part.png", 0.4f},
        {"JuiceMakerScreen_Plate.png", 0.4f},
        {"BurgerMakerScreen_plate.png", 0.27f}};
    MainMenu* menu = MainMenu::create();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->tableSprite->getChildren().size(), groupScale.size());
    for (const eng::Node* node : menu->tableSprite->getChildren()) {
        // Casting to a reference throws if a child of the table is not a sprite, which fails the
        // test instead of skipping that child.
        const auto& group = dynamic_cast<const eng::Sprite&>(*node);
        const float a = groupScale.at(group.getFileName());
        expectEven(group, a, group.getFileName());
        // At the design size there is no stretch to cancel, so each prop's own scale must equal
        // the design value, not just its net scale on screen.
        if (designWindow) {
            EXPECT_FLOAT_EQ(group.getScaleX(), a) << group.getFileName();
            EXPECT_FLOAT_EQ(group.getScaleY(), a) << group.getFileName();
        }
    }

    LevelScreen* list = LevelScreen::create();
    ASSERT_NE(list, nullptr);
    for (int i = 0; i < LevelScreen::kEntries; ++i)
        expectEven(*list->levelButtons[static_cast<std::size_t>(i)], 1,
                   "entry " + std::to_string(i + 1));
    const eng::Size view = list->levelList->getContentSize();
    EXPECT_NEAR(list->levelList->convertToWorldSpace({view.width / 2, 0}).x, window.width / 2,
                1e-2f)
        << "the list stays centred";
    if (designWindow) {
        EXPECT_EQ(list->levelList->getScaleX(), 1.0f);
        EXPECT_EQ(list->levelList->getScaleY(), 1.0f);
    }
    // However tall the window, the list reaches as high as at the design
    // shape: up to 1100 / 1136 of the window, just under the header.
    const float viewTop = list->levelList->convertToWorldSpace({0, view.height}).y;
    // 568 is half the design height, so the top edge is expected at 1032 / 1136, about 0.908 of
    // the window. On a window 2400 high that is about 2180.
    EXPECT_NEAR(viewTop / window.height, (500 - 568 + 1100) / 1136.0f, 1e-3f)
        << "a band is left empty under the header";
}

// The shapes lie on both sides of the design's 640 / 1136: at 3:4 the height sets factorMin, at
// the taller shapes the width does.
INSTANTIATE_TEST_SUITE_P(MainAndLevel, MenuArtShape,
                         ::testing::Values(eng::Size{640, 1136}, eng::Size{1536, 2048},
                                           eng::Size{1080, 1920}, eng::Size{768, 1024},
                                           eng::Size{1080, 2400}, eng::Size{720, 1600}),
                         [](const auto& test) {
                             // The casts drop the decimals, since a dot is not allowed in a test
                             // name; the result reads like W1080H2400.
                             return "W" + std::to_string(static_cast<int>(test.param.width)) + "H" +
                                    std::to_string(static_cast<int>(test.param.height));
                         });

// ---------------------------------------------------------------------------------------
// The autoplay player through both menus

class MenuAutoplay : public ::testing::TestWithParam<std::pair<int, const char*>> {
protected:
    // Runs the player in step with the game. Time comes from the frame count, so frame 90 is 1.5 s
    // however fast the test runs. The player updates first, then input that is due is delivered,
    // then the frame is stepped, so a touch queued for now can act in the same frame.
    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            const double now = static_cast<double>(game.director().getFrameCount()) / 60;
            player->update(now);
            input.deliverDue(now, 1.0 / 60, deliverInput);
            game.stepFrames(1);
        }
    }
    GameHarness game;
    InputQueue input;
    std::ostringstream out;
    // Optional because it is built after the game has started. It is given input and out, and
    // being declared after them it is destroyed before them.
    std::optional<autoplay::Player> player;
};

TEST_P(MenuAutoplay, TapsPlayThenScrollsToAndOpensTheWantedEntry) {
    autoplay::registerSceneSolvers();
    autoplay::setWantedLevelEntry(GetParam().first);
    // Starts on an empty scene so that the player already exists when the main menu appears.
    game.start(eng::Scene::create());
    player.emplace(input, 1.0 / 60, out);
    SceneManager::ReplaceOrRun(&MainMenu::createScene);
    // 720 frames, or 12 s of game time, for the whole way from the menu to the wanted scene.
    frames(60 * 12);
    // The player names every scene it reaches; the wanted one comes after the list.
    const std::string reached = out.str();
    const auto list = reached.find(": LevelScreen\n");
    ASSERT_NE(list, std::string::npos) << reached;
    // The search begins at the list's own line, so a scene named before the list was reached does
    // not count. The colon before and the line break after make the whole name match.
    EXPECT_NE(reached.find(std::string(": ") + GetParam().second + "\n", list), std::string::npos)
        << reached;
    // The wanted entry is kept outside the fixture, so it is put back to 1 for whatever runs next.
    autoplay::setWantedLevelEntry(1);
}

// Entry 1 belongs to the upper part of the list and entry 11 to the part remembered with scroll
// index 2, at the bottom, so both ends of the list are covered.
INSTANTIATE_TEST_SUITE_P(Entries, MenuAutoplay,
                         ::testing::Values(std::pair{1, "CollectToolScreen"},
                                           std::pair{11, "Drawing_Screen"}),
                         [](const auto& test) {
                             return "Entry" + std::to_string(test.param.first);
                         });

}  // namespace
