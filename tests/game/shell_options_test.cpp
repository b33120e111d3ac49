/*
 * Feeds argument lists to parseOptions and checks what comes back: filled options when the command
 * line is accepted, or an error text when it is refused. Accepted options are then followed one
 * step further, through viewConfig into the platform configuration that describes the window. The
 * last test checks the text of sceneListText against startSceneNames, so the listing and the names
 * must change together.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "host/Options.h"
#include "host/StartScene.h"

namespace {

// Mixes `--name value` with `--name=value` in one command line. `--replay` and `--food-index` are
// absent because the parser refuses the first beside `--autoplay` and the second without `--start
// baby`.
TEST(Options, ReadsEveryOptionInBothSpellings) {
    const ParsedOptions parsed = parseOptions(
        {"--size",      "1080x1920",       "--assets=/a", "--data",  "/d",         "--headless",
         "--frames=30", "--screenshot",    "s.png",       "--seed",  "42",         "--start",
         "food-maker",  "--level-index=5", "--trace",     "t.jsonl", "--autoplay", "--record",
         "r.txt",       "--shots",         "shots",       "--stats", "st.txt"});
    // Stops the test here on a refusal, since the next line dereferences the result.
    ASSERT_TRUE(parsed.options) << parsed.error;
    const Options& o = *parsed.options;
    EXPECT_EQ(o.windowSize, eng::Size(1080, 1920));
    EXPECT_EQ(o.assetsDir, "/a");
    EXPECT_EQ(o.dataDir, "/d");
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.frames, 30u);
    EXPECT_EQ(o.screenshotFile, "s.png");
    EXPECT_EQ(o.seed, 42u);
    EXPECT_EQ(o.start, "food-maker");
    EXPECT_EQ(o.levelIndex, 5);
    EXPECT_EQ(o.traceFile, "t.jsonl");
    EXPECT_TRUE(o.autoplay);
    EXPECT_EQ(o.recordFile, "r.txt");
    EXPECT_EQ(o.shotsDir, "shots");
    EXPECT_EQ(o.statsFile, "st.txt");
    EXPECT_FALSE(o.help);
}

TEST(Options, BadCommandLinesAreRefusedWithAReason) {
    struct Case {
        std::vector<std::string> args;
        // A part of the expected error, so the wording around it may change freely.
        std::string inMessage;
    };
    // The rows sit close to the limits. 640x4097 shows that one side over 4096 is enough, while
    // 99999999999x10 is reported as a malformed size and not as one too large. The seed 4294967296
    // is 2^32, one more than 32 unsigned bits hold. A repeated option is caught even when its two
    // spellings differ, as in `--start drawing --start=baby`.
    const Case cases[] = {
        {{"--colour"}, "unknown option '--colour'"},
        {{"--frames"}, "--frames needs a value"},
        {{"--frames", "0"}, "--frames 0"},
        {{"--frames=ten"}, "--frames ten"},
        {{"--size", "640"}, "WIDTHxHEIGHT"},
        {{"--size", "0x10"}, "WIDTHxHEIGHT"},
        {{"--size", "64x-1"}, "WIDTHxHEIGHT"},
        {{"--size", "16384x16384"}, "at most 4096x4096"},
        {{"--size", "640x4097"}, "at most 4096x4096"},
        {{"--size", "99999999999x10"}, "WIDTHxHEIGHT"},
        {{"--seed", "4294967296"}, "--seed"},
        {{"--start", "moon"}, "collect-tools"},
        {{"--start", "baby", "--food-index", "6"}, "100 burger"},
        {{"--start", "food-maker", "--level-index", "6"}, "5 omelette"},
        {{"--level-index", "2"}, "--level-index needs --start food-maker"},
        {{"--start", "fridge", "--food-index", "2"}, "--food-index needs --start baby"},
        {{"--autoplay", "--replay", "r.txt"}, "choose one"},
        {{"--headless=yes"}, "--headless takes no value"},
        {{"--trace="}, "non-empty"},
        {{"--start", "drawing", "--start=baby"}, "--start is given more than once"},
        {{"--headless", "--frames", "5", "--headless"}, "--headless is given more than once"},
    };
    for (const Case& bad : cases) {
        const ParsedOptions parsed = parseOptions(bad.args);
        // These checks do not end the loop, so one failing row still lets the later ones run.
        EXPECT_FALSE(parsed.options) << bad.args.front();
        EXPECT_NE(parsed.error.find(bad.inMessage), std::string::npos) << "got: " << parsed.error;
    }
}

// The accepted side of the limit whose refused side is 640x4097 above.
TEST(Options, TheLargestWindowIsAccepted) {
    const ParsedOptions parsed = parseOptions({"--size", "4096x4096"});
    ASSERT_TRUE(parsed.options) << parsed.error;
    EXPECT_EQ(parsed.options->windowSize, eng::Size(4096, 4096));
}

TEST(Options, DefaultsOpenAWindowOnTheMainMenu) {
    const ParsedOptions parsed = parseOptions({});
    ASSERT_TRUE(parsed.options);
    EXPECT_FALSE(parsed.options->headless);
    // As `--frames 0` is refused, no accepted count can be mistaken for this unset state.
    EXPECT_FALSE(parsed.options->frames);
    EXPECT_TRUE(parsed.options->start.empty());
    EXPECT_EQ(parsed.options->windowSize, eng::Size(640, 1136));
}

// The game's surface reaches the window as it asked (bits unlike the defaults).
TEST(Options, TheViewGetsTheWindowOptionsAndTheGamesSurface) {
    const ParsedOptions parsed = parseOptions({"--size", "320x480", "--headless"});
    ASSERT_TRUE(parsed.options) << parsed.error;
    const eng::SurfaceAttributes surface{.redBits = 5,
                                         .greenBits = 6,
                                         .blueBits = 5,
                                         .alphaBits = 0,
                                         .depthBits = 16,
                                         .stencilBits = 1,
                                         .multisamples = 4};
    const eng::PlatformConfig config = viewConfig(*parsed.options, "Title", surface);
    EXPECT_EQ(config.title, "Title");
    EXPECT_EQ(config.windowSize, eng::Size(320, 480));
    EXPECT_TRUE(config.headless);
    EXPECT_EQ(config.surface, surface);
    // Neither `--shots` nor `--screenshot` was given, so shown frames need not be kept.
    EXPECT_FALSE(config.readsShownFrames);
}

// Screenshots of a window are read after the frame is shown, so the view
// must keep its frames offscreen for them.
TEST(Options, ScreenshotsAskTheViewToKeepShownFrames) {
    // The first list names its type so that the loop can deduce it; the second then converts to
    // the same type.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--shots", "dir"}, {"--screenshot", "s.png"}}) {
        const ParsedOptions parsed = parseOptions(args);
        ASSERT_TRUE(parsed.options) << parsed.error;
        EXPECT_TRUE(viewConfig(*parsed.options, "T", {}).readsShownFrames) << args[0];
    }
}

// Scripts read `--list-scenes`: a line per scene and dish with six
// tab-separated columns, scenes in the order `--start` names them.
TEST(Options, TheSceneListHasALinePerSceneAndDish) {
    ASSERT_TRUE(parseOptions({"--list-scenes"}).options->listScenes);
    std::istringstream listing(sceneListText());
    std::string line;
    // Takes the header off first, so that the loop below collects dish lines only.
    std::getline(listing, line);
    EXPECT_EQ(line, "# start\tclass\tlevel-index\tfood-index\tscroll-index\tthumbnail");
    std::vector<std::string> lines;
    std::vector<std::string> starts;
    while (std::getline(listing, line)) {
        lines.push_back(line);
        EXPECT_EQ(std::count(line.begin(), line.end(), '\t'), 5) << line;
        const std::string start = line.substr(0, line.find('\t'));
        // Adds a name only when it differs from the one before: the six baby lines give one entry.
        // A scene whose lines were split up would appear twice and fail the comparison below.
        if (starts.empty() || starts.back() != start) starts.push_back(start);
    }
    EXPECT_EQ(starts, startSceneNames());
    EXPECT_EQ(lines.size(), 19u)
        << "eight scenes of one dish, six baby dishes, five food maker dishes";
    // Whole lines are compared, so each column counts, with `-` where a scene has no value. The
    // thumbnail number is not the level index: food maker level 3 shows Level_Thumb_5.png and
    // level 5 has none.
    for (const char* expected : {"collect-tools\tCollectToolScreen\t-\t-\t1\tLevel_Thumb_1.png",
                                 "baby\tEat_FoodScreenBaby\t-\t100\t1\t-",
                                 "food-maker\tEat_FoodScreen\t3\t-\t1\tLevel_Thumb_5.png",
                                 "food-maker\tEat_FoodScreen\t5\t-\t1\t-",
                                 "drawing\tDrawing_Screen\t-\t-\t2\tLevel_Thumb_11.png"})
        EXPECT_NE(std::find(lines.begin(), lines.end(), expected), lines.end()) << expected;
}

}  // namespace
