#include <gtest/gtest.h>
#include <sys/wait.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/Files.h"
#include "tests/support/TempFolder.h"

#ifndef KITCHEN_PROGRAM
#error "the program tests need KITCHEN_PROGRAM (the built kitchen program)"
#endif

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

struct Outcome {
    int exitCode = -1;
    std::string output;  // stdout and stderr
};

// The kitchen program, run headless with a fresh data folder unless the
// arguments bring their own.
class Program : public ::testing::Test {
protected:
    Outcome run(const std::string& args) {
        // In sanitizer builds: Mesa's software GL driver loses a block per
        // context, which LeakSanitizer would report as the program's own.
        const std::string command =
            "ASAN_OPTIONS=detect_leaks=0 " + std::string(KITCHEN_PROGRAM) + " " + args + " 2>&1";
        Outcome result;
        FILE* pipe = popen(command.c_str(), "r");
        if (!pipe) return result;
        char buffer[4096];
        for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
            result.output.append(buffer, n);
        const int status = pclose(pipe);
        result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return result;
    }
    void write(const std::string& name, const std::string& text) const {
        std::ofstream(folder.file(name)) << text;
    }
    std::vector<json> trace(const std::string& name) const {
        std::vector<json> lines;
        std::ifstream in(folder.file(name));
        for (std::string line; std::getline(in, line);) lines.push_back(json::parse(line));
        return lines;
    }
    static std::vector<std::string> actionsOf(const std::vector<json>& sounds) {
        std::vector<std::string> actions;
        for (const json& sound : sounds) actions.push_back(sound.at("action"));
        return actions;
    }
    static std::vector<json> musicOf(const std::vector<json>& lines) {
        std::vector<json> kept;
        for (const json& sound : only(lines, "sound"))
            if (sound.at("action").get<std::string>().starts_with("music-")) kept.push_back(sound);
        return kept;
    }
    static std::vector<json> only(const std::vector<json>& lines, const std::string& event) {
        std::vector<json> kept;
        for (const json& line : lines)
            if (line.at("event") == event) kept.push_back(line);
        return kept;
    }

    testing_support::TempFolder folder;
};

TEST_F(Program, FirstRunStoresTheDefaultsAndStartsTheMusicLaterRunsDoNot) {
    const std::string common = "--headless --frames 30 --data " + folder.file("data");
    const Outcome first = run(common + " --trace " + folder.file("first.jsonl"));
    ASSERT_EQ(first.exitCode, 0) << first.output;
    const std::vector<json> lines = trace("first.jsonl");

    const std::vector<json> settings = only(lines, "setting");
    ASSERT_GE(settings.size(), 3u);
    EXPECT_EQ(settings[0],
              json::parse(R"({"frame":0,"event":"setting","key":"LoadFrittime","value":1})"));
    EXPECT_EQ(settings[1].at("key"), "BG_Sound");
    EXPECT_EQ(settings[1].at("value"), 1);
    EXPECT_EQ(settings[2].at("key"), "All_Sound");
    EXPECT_EQ(settings[2].at("value"), 1);
    // The main menu then restarts the music it finds switched on.
    EXPECT_EQ(actionsOf(musicOf(lines)),
              (std::vector<std::string>{"music-stop", "music-play", "music-stop", "music-play"}));
    const json play = musicOf(lines)[1];
    EXPECT_EQ(play.at("file"), "PlayAreaBG.mp3");
    EXPECT_EQ(play.at("loop"), true);
    const std::vector<json> scenes = only(lines, "scene");
    ASSERT_EQ(scenes.size(), 1u);
    EXPECT_EQ(scenes[0].at("change"), "run");
    EXPECT_EQ(scenes[0].at("layer"), "MainMenu");

    const Outcome second = run(common + " --trace " + folder.file("second.jsonl"));
    ASSERT_EQ(second.exitCode, 0) << second.output;
    const std::vector<json> later = trace("second.jsonl");
    for (const json& setting : only(later, "setting")) EXPECT_NE(setting.at("key"), "LoadFrittime");
    EXPECT_EQ(actionsOf(musicOf(later)),
              (std::vector<std::string>{"music-play", "music-stop", "music-play"}));
}

TEST_F(Program, ABadCommandLineExitsWithCodeTwoAndSaysWhy) {
    for (const char* args : {"--bogus", "--frames", "--size 12", "--start moon"}) {
        const Outcome bad = run(args);
        EXPECT_EQ(bad.exitCode, 2) << args;
        EXPECT_NE(bad.output.find("kitchen: "), std::string::npos) << bad.output;
    }
}

TEST_F(Program, AMalformedReplayLineStopsBeforeTheFirstFrameWithItsNumber) {
    write("input.txt", "# taps\n0.5 down 10 10\n0.6 up 10 10\n0.7 wiggle 1 1\n");
    const Outcome bad = run("--headless --frames 5 --data " + folder.file("data") + " --trace " +
                            folder.file("t.jsonl") + " --replay " + folder.file("input.txt"));
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_NE(bad.output.find("input.txt:4:"), std::string::npos) << bad.output;
    EXPECT_FALSE(fs::exists(folder.file("t.jsonl"))) << "the game started";
}

// The back key of a play scene asks the host to go back, and the desktop host
// returns to the level list at the start of the next frame.
TEST_F(Program, ARecordedBackKeyReplaysAsRealInputThroughTheHost) {
    write("input.txt", "# recorded\n0.100000 back\n");
    const Outcome replay =
        run("--headless --frames 20 --start collect-tools --data " + folder.file("data") +
            " --trace " + folder.file("t.jsonl") + " --replay " + folder.file("input.txt") +
            " --record " + folder.file("again.txt"));
    ASSERT_EQ(replay.exitCode, 0) << replay.output;
    std::vector<std::string> story;
    for (const json& line : trace("t.jsonl")) {
        if (line.at("event") == "scene")
            story.push_back(line.at("change").get<std::string>() + " " +
                            line.at("layer").get<std::string>());
        if (line.at("event") == "host" && line.at("method") == "GoBack") story.push_back("GoBack");
    }
    EXPECT_EQ(story, (std::vector<std::string>{"run MainMenu", "replace LevelScreen",
                                               "push CollectToolScreen", "GoBack",
                                               "pop-to-root LevelScreen"}));
    const std::string recorded = eng::files::readFile(folder.file("again.txt")).value_or("");
    EXPECT_NE(recorded.find("\n0.100000 back\n"), std::string::npos) << recorded;
}

// The autoplay player's touches, recorded and replayed with the same seed,
// give the same run: every scene switch, sound and settings write on the same frame.
TEST_F(Program, ARecordedAutoplayRunReplaysExactly) {
    const std::string common = "--headless --seed 7 --frames 300 ";
    const Outcome played =
        run(common + "--autoplay --record " + folder.file("input.txt") + " --data " +
            folder.file("a") + " --trace " + folder.file("a.jsonl"));
    ASSERT_EQ(played.exitCode, 0) << played.output;
    const std::string input = eng::files::readFile(folder.file("input.txt")).value_or("");
    ASSERT_NE(input.find(" down "), std::string::npos) << "the player touched nothing";

    const Outcome replayed = run(common + "--replay " + folder.file("input.txt") + " --data " +
                                 folder.file("b") + " --trace " + folder.file("b.jsonl"));
    ASSERT_EQ(replayed.exitCode, 0) << replayed.output;
    EXPECT_EQ(eng::files::readFile(folder.file("a.jsonl")),
              eng::files::readFile(folder.file("b.jsonl")));
}

// Without --seed every launch draws its own seed (the shadow game's stages
// differ from launch to launch); the trace and the recorded input keep it, so
// a replay of the recording needs no --seed to give the same run.
TEST_F(Program, LaunchesSeedFromTheClockAndARecordingKeepsItsSeed) {
    const std::string common = "--headless --frames 200 --start match-shadow ";
    std::vector<uint32_t> seeds;
    for (const char* name : {"a", "b"}) {
        const Outcome played = run(common + "--autoplay --data " + folder.file(name) + " --trace " +
                                   folder.file(std::string(name) + ".jsonl") + " --record " +
                                   folder.file(std::string(name) + ".txt"));
        ASSERT_EQ(played.exitCode, 0) << played.output;
        const json first = trace(std::string(name) + ".jsonl").at(0);
        ASSERT_EQ(first.at("event"), "run");
        seeds.push_back(first.at("seed").get<uint32_t>());
    }
    EXPECT_NE(seeds[0], seeds[1]);

    const Outcome replayed = run(common + "--replay " + folder.file("a.txt") + " --data " +
                                 folder.file("c") + " --trace " + folder.file("c.jsonl"));
    ASSERT_EQ(replayed.exitCode, 0) << replayed.output;
    EXPECT_EQ(eng::files::readFile(folder.file("a.jsonl")),
              eng::files::readFile(folder.file("c.jsonl")));
}

// Every scene line of the trace shows the story's shared integers.
TEST_F(Program, SceneLinesCarryTheStoryIntegers) {
    const Outcome played = run("--headless --frames 5 --start food-maker --level-index 3 --data " +
                               folder.file("d") + " --trace " + folder.file("t.jsonl"));
    ASSERT_EQ(played.exitCode, 0) << played.output;
    json last;
    for (const json& line : trace("t.jsonl"))
        if (line.at("event") == "scene") last = line;
    ASSERT_FALSE(last.is_null());
    EXPECT_EQ(last.at("layer"), "Eat_FoodScreen");
    EXPECT_EQ(last.at("Level_Index"), 3);
    EXPECT_EQ(last.at("Food_Index"), 1);
    EXPECT_EQ(last.at("Draw_Index"), 1);
    EXPECT_EQ(last.at("Scroll_Index_Level"), 1);
}

// The statistics table has one row per scene reached, in the order reached,
// with the frames each scene ran and one switch into each.
TEST_F(Program, StatsListEveryReachedSceneWithItsFramesAndSwitch) {
    const Outcome played = run("--headless --frames 12 --start collect-tools --data " +
                               folder.file("d") + " --stats " + folder.file("stats.txt"));
    ASSERT_EQ(played.exitCode, 0) << played.output;
    std::ifstream in(folder.file("stats.txt"));
    std::vector<std::vector<std::string>> rows;
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        rows.emplace_back(std::istream_iterator<std::string>(words),
                          std::istream_iterator<std::string>());
    }
    ASSERT_GE(rows.size(), 6u);
    EXPECT_EQ(rows[0].at(0), "scene");
    // Frame 0 draws the main menu; frame 1 switches to the tools scene.
    ASSERT_EQ(rows[1].size(), 10u);
    EXPECT_EQ(rows[1][0], "MainMenu");
    EXPECT_EQ(rows[1][1], "1");
    ASSERT_EQ(rows[2].size(), 10u);
    EXPECT_EQ(rows[2][0], "CollectToolScreen");
    EXPECT_EQ(rows[2][1], "11");
    EXPECT_EQ(rows[2][8].substr(0, 2), "1/");
    EXPECT_NE(std::stoi(rows[2][4]), 0) << "draw calls";
    for (const char* summary : {"heaviest", "start-up", "exit"}) {
        const bool found = std::any_of(rows.begin() + 3, rows.end(), [&](const auto& row) {
            return !row.empty() && row[0] == summary;
        });
        EXPECT_TRUE(found) << summary;
    }
}

}  // namespace
