/*
 * Checks the trace as text: events go into a string stream, and each written line is parsed back
 * as JSON and compared by value. The fixture's frame counter stands in for the running game, so a
 * test sets it before an event to choose the frame number recorded. The decorator test wraps a
 * recording audio player and an in-memory settings store, then checks both the wrapped objects and
 * the trace.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <sstream>
#include <string>
#include <vector>

#include "host/TraceWriter.h"
#include "host/TracingServices.h"

using nlohmann::json;

namespace {

// Splits at raw newlines before parsing, so an event spread over two lines or a blank line makes
// json::parse throw and fails the test.
std::vector<json> linesOf(const std::string& text) {
    std::vector<json> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(json::parse(line));
    return lines;
}

struct Trace : ::testing::Test {
    std::ostringstream out;
    uint64_t frame = 0;
    // The lambda reads frame when it is called, so later changes to the counter show up in later
    // events.
    TraceWriter trace{out, [this] { return frame; }};
};

TEST_F(Trace, WritesOneJsonObjectPerLineWithTheFrameOfTheEvent) {
    trace.scene("push", "CollectToolScreen", 2, {1, 2, 3, 4});
    frame = 7;
    trace.hostCall("GoBack");
    trace.setting("RandomSound", 3);
    const std::vector<json> lines = linesOf(out.str());
    ASSERT_EQ(lines.size(), 3u);
    // Comparing parsed values ignores key order and spacing, which lets the expected text wrap.
    EXPECT_EQ(lines[0], json::parse(R"({"frame":0,"event":"scene","change":"push",
                                         "layer":"CollectToolScreen","depth":2,
                                         "Level_Index":1,"Food_Index":2,"Draw_Index":3,
                                         "Scroll_Index_Level":4})"));
    EXPECT_EQ(lines[1], json::parse(R"({"frame":7,"event":"host","method":"GoBack"})"));
    EXPECT_EQ(lines[2],
              json::parse(R"({"frame":7,"event":"setting","key":"RandomSound","value":3})"));
}

TEST_F(Trace, NamesWithQuotesBackslashesAndAccentsSurviveTheTrip) {
    // The newline inside the name must be written escaped, or linesOf would cut the object in two.
    const std::string name = "Dressup \"pall\" right\\\xC3\xBC\n.mp3";
    trace.setting(name, 1);
    EXPECT_EQ(linesOf(out.str()).at(0).at("key"), name);
}

TEST_F(Trace, TheServiceDecoratorsPassCallsOnAndTraceThem) {
    // The decorator takes ownership; this raw pointer is kept only to inspect the player while
    // tracedAudio lives.
    auto* audio = new eng::RecordingAudioPlayer;
    TracingAudioPlayer tracedAudio{std::unique_ptr<eng::AudioPlayer>(audio), trace};
    auto* settings = new eng::MemorySettingsStore;
    TracingSettingsStore tracedSettings{std::unique_ptr<eng::SettingsStore>(settings), trace};

    tracedAudio.stopBackgroundMusic(false);
    tracedAudio.playBackgroundMusic("PlayAreaBG.mp3", true);
    const unsigned id = tracedAudio.playEffect("nice.mp3", false, 1, 0, 1);
    tracedAudio.stopEffect(id);
    tracedSettings.setBool("BG_Sound", true);

    EXPECT_EQ(audio->currentMusic(), "PlayAreaBG.mp3");
    EXPECT_EQ(audio->effectsPlayed(), std::vector<std::string>{"nice.mp3"});
    EXPECT_EQ(tracedSettings.getInteger("BG_Sound"), 1);
    EXPECT_EQ(settings->getInteger("BG_Sound"), 1);

    // Sound lines are told apart by "action"; a setting line has none, so its "key" is used.
    std::vector<std::string> actions;
    for (const json& line : linesOf(out.str()))
        actions.push_back(line.at("event").get<std::string>() + " " +
                          line.value("action", line.value("key", std::string())));
    EXPECT_EQ(actions,
              (std::vector<std::string>{"sound music-stop", "sound music-play", "sound effect-play",
                                        "sound effect-stop", "setting BG_Sound"}));
    // Index 2 is the effect-play line, after music-stop and music-play.
    EXPECT_EQ(linesOf(out.str())[2].at("id"), id);
}

}  // namespace
