#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/BrowserArguments.h"
#include "host/Options.h"

namespace {

using Args = std::vector<std::string>;

// The game's own folders and trace come first, whatever the page asks.
const Args kOwn{"--assets", "/assets", "--data", "/data", "--trace", "/dev/stdout"};

// ... and whole frames are drawn unless the page asks for another mode.
Args withOwn(const Args& page, const Args& drawing = {"--redraw", "full"}) {
    Args all = kOwn;
    all.insert(all.end(), page.begin(), page.end());
    all.insert(all.end(), drawing.begin(), drawing.end());
    return all;
}

TEST(BrowserArguments, ThePagesStoryOptionsPassAndOutputsLandAtTheRoot) {
    const BrowserArguments taken = browserArguments(
        {"--start", "drawing", "--seed", "1", "--autoplay", "--screenshot", "menu.png"});
    EXPECT_EQ(taken.error, "");
    EXPECT_EQ(taken.args, withOwn({"--start", "drawing", "--seed", "1", "--autoplay",
                                   "--screenshot", "/menu.png"}));
    const ParsedOptions parsed = parseOptions(taken.args);
    ASSERT_TRUE(parsed.options) << parsed.error;
    EXPECT_EQ(parsed.options->dataDir, "/data");
    EXPECT_EQ(parsed.options->screenshotFile, "/menu.png");
    EXPECT_EQ(parsed.options->redraw, eng::RedrawMode::Full);

    const BrowserArguments damage = browserArguments({"--redraw", "damage"});
    EXPECT_EQ(damage.args, withOwn({"--redraw", "damage"}, {}));
    ASSERT_TRUE(parseOptions(damage.args).options);
    EXPECT_EQ(parseOptions(damage.args).options->redraw, eng::RedrawMode::Damage);
}

// A link must not point the game at other files or turn its outputs on the
// data it keeps.
TEST(BrowserArguments, OptionsThatReachFilesAreRefused) {
    for (const Args& page : std::vector<Args>{{"--data", "/tmp"},
                                              {"--assets", "/data"},
                                              {"--replay", "/data/settings.ini"},
                                              {"--trace", "/data/settings.ini"},
                                              {"--screenshot", "../data/settings.ini"},
                                              {"--screenshot", "/data/drawing_1.png"},
                                              {"--stats", ".hidden"},
                                              {"--stats", ""},
                                              {"--seed"},
                                              {"start"}}) {
        SCOPED_TRACE(page.front());
        EXPECT_NE(browserArguments(page).error, "");
    }
}

}  // namespace
