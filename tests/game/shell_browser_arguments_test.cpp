/*
 * Tests how a page's options become the program's command line. browserArguments puts fixed folder
 * and trace options ahead of the page's own, moves output names to the root, and reports a refusal
 * through a non-empty error. Accepted lists also go through parseOptions, so one that the
 * program's own parser rejects fails here too.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/BrowserArguments.h"
#include "host/Options.h"

namespace {

using Args = std::vector<std::string>;

// The game's own folders and trace come first, whatever the page asks.
const Args kOwn{"--assets", "/assets", "--data", "/data", "--trace", "/dev/stdout"};

Args withOwn(const Args& page) {
    Args all = kOwn;
    all.insert(all.end(), page.begin(), page.end());
    return all;
}

TEST(BrowserArguments, ThePagesStoryOptionsPassAndOutputsLandAtTheRoot) {
    const BrowserArguments taken = browserArguments(
        {"--start", "drawing", "--seed", "1", "--autoplay", "--screenshot", "menu.png"});
    EXPECT_EQ(taken.error, "");
    // Only the output name changes: menu.png becomes /menu.png, which lies outside /data. The
    // other words pass through in their order.
    EXPECT_EQ(taken.args, withOwn({"--start", "drawing", "--seed", "1", "--autoplay",
                                   "--screenshot", "/menu.png"}));
    const ParsedOptions parsed = parseOptions(taken.args);
    ASSERT_TRUE(parsed.options) << parsed.error;
    EXPECT_EQ(parsed.options->dataDir, "/data");
    EXPECT_EQ(parsed.options->screenshotFile, "/menu.png");

    const BrowserArguments full = browserArguments({"--redraw", "full"});
    EXPECT_EQ(full.args, withOwn({"--redraw", "full"}));
    ASSERT_TRUE(parseOptions(full.args).options);
    EXPECT_EQ(parseOptions(full.args).options->redraw, eng::RedrawMode::Full);
}

// A link must not point the game at other files or turn its outputs on the
// data it keeps.
TEST(BrowserArguments, OptionsThatReachFilesAreRefused) {
    // The last two rows are malformed rather than aimed at files: --seed lacks its value and start
    // lacks its dashes. Each row needs at least one word, since front() labels a failure.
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
