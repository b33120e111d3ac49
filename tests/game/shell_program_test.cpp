#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/Files.h"
#include "engine/render/PngCodec.h"
#include "host/InputScript.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/TempFolder.h"

#ifndef KITCHEN_PROGRAM
#error "the program tests need KITCHEN_PROGRAM (the built kitchen program)"
#endif

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

using Outcome = testing_support::ProgramOutcome;

// The kitchen program, run headless with a fresh data folder unless the
// arguments bring their own.
class Program : public ::testing::Test {
protected:
    // In sanitizer builds the leak checker runs too: a leak is a failure.
    Outcome run(const std::string& args, const std::string& wrapper = {}) {
        return testing_support::runProgram(args, wrapper);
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

// A missing or empty asset folder would give a black game: it is an error.
TEST_F(Program, MissingArtStopsBeforeTheGameStarts) {
    fs::create_directories(folder.file("empty"));
    write("empty/readme.txt", "no pictures here\n");
    const std::pair<std::string, const char*> cases[] = {
        {folder.file("nowhere"), "is missing"},
        {folder.file("empty"), "no game pictures"},
        {folder.file("empty/readme.txt"), "is missing"},
    };
    for (const auto& [assets, message] : cases) {
        const Outcome bad =
            run("--headless --frames 5 --data " + folder.file("data") + " --assets " + assets);
        EXPECT_EQ(bad.exitCode, 2) << assets;
        EXPECT_NE(bad.output.find(message), std::string::npos) << bad.output;
    }
}

// Input at time 0 reaches the first scene: a tap on the main menu's play
// button opens the level list.
TEST_F(Program, AReplayedTapAtTimeZeroReachesTheFirstScene) {
    write("input.txt", "0 down 320 531\n0 up 320 531\n");
    const Outcome replay =
        run("--headless --frames 200 --data " + folder.file("data") + " --trace " +
            folder.file("t.jsonl") + " --replay " + folder.file("input.txt"));
    ASSERT_EQ(replay.exitCode, 0) << replay.output;
    std::vector<std::string> layers;
    for (const json& line : only(trace("t.jsonl"), "scene")) layers.push_back(line.at("layer"));
    EXPECT_EQ(layers, (std::vector<std::string>{"MainMenu", "LevelScreen"}));
}

// Without --frames a replay stops by itself a few seconds after its last
// event. (`timeout` only turns a run that never stops into a failure.)
TEST_F(Program, AReplayWithoutFramesStopsAfterItsLastEvent) {
    write("input.txt", "1.5 down 10 10\n1.6 up 10 10\n");
    const Outcome replay = run("--headless --data " + folder.file("data") + " --trace " +
                                   folder.file("t.jsonl") + " --replay " + folder.file("input.txt"),
                               "timeout 120 ");
    ASSERT_EQ(replay.exitCode, 0) << replay.output;
}

// A replayed pause holds the game in the background, where no game time
// passes; the replay's own time runs on, so what follows a pause without a
// resume is still delivered and the run still ends.
TEST_F(Program, AReplayThatPausesForGoodPlaysOnAndEnds) {
    write("input.txt", "0.5 pause\n1.0 down 10 10\n1.1 up 10 10\n");
    const Outcome replay =
        run("--headless --data " + folder.file("data") + " --replay " + folder.file("input.txt") +
                " --record " + folder.file("again.txt"),
            "timeout 60 ");
    ASSERT_EQ(replay.exitCode, 0) << replay.output;
    const std::string recorded = eng::files::readFile(folder.file("again.txt")).value_or("");
    EXPECT_NE(recorded.find("\n1.100000 up 10 10\n"), std::string::npos) << recorded;
}

// Only a regular file of a sane size with short lines is read as input: a
// folder, a FIFO (which may never be written) and a device (/dev/zero never
// ends) are refused before anything runs.
TEST_F(Program, AReplayIsARegularFileOfASaneSize) {
    fs::create_directory(folder.file("folder"));
    ASSERT_EQ(::mkfifo(folder.file("fifo").c_str(), 0600), 0);
    std::ofstream(folder.file("huge.txt")).close();
    fs::resize_file(folder.file("huge.txt"), kMaxInputFileBytes + 1);
    write("long.txt", std::string(kMaxInputLineChars, ' ') + "1 back\n");
    const std::pair<std::string, std::string> cases[] = {
        {folder.file("folder"), "is not a regular file"},
        {folder.file("fifo"), "is not a regular file"},
        {"/dev/zero", "is not a regular file"},
        {folder.file("huge.txt"), "is larger than 64 MB"},
        {folder.file("long.txt"), "long.txt:1: longer than 4096 characters"},
    };
    for (const auto& [file, message] : cases) {
        const Outcome bad =
            run("--headless --frames 5 --data " + folder.file("data") + " --replay " + file,
                "timeout 60 ");
        EXPECT_EQ(bad.exitCode, 2) << file;
        EXPECT_NE(bad.output.find(message), std::string::npos) << bad.output;
    }
}

// Output that cannot be written fails the run, with one message per file.
TEST_F(Program, OutputThatCannotBeWrittenFailsTheRunWithOneMessageEach) {
    const Outcome full = run("--headless --frames 30 --data " + folder.file("data") +
                             " --trace /dev/full --record /dev/full --stats /dev/full");
    EXPECT_EQ(full.exitCode, 1) << full.output;
    for (const char* file : {"the trace file", "the input file", "the statistics file"}) {
        const std::string message = std::string("could not write all of ") + file + " /dev/full";
        const std::size_t at = full.output.find(message);
        EXPECT_NE(at, std::string::npos) << full.output;
        EXPECT_EQ(full.output.find(message, at + 1), std::string::npos) << "told twice";
    }
}

// Outputs in one file, over the replayed input or in the data folder (over
// the settings, say) would destroy each other: they are refused. Devices
// may be shared.
TEST_F(Program, OutputsThatWouldOverwriteOthersOrTheGamesFilesAreRefused) {
    const std::string data = folder.file("data");
    ASSERT_EQ(run("--headless --frames 2 --data " + data).exitCode, 0);
    const std::optional<std::string> settings = eng::files::readFile(data + "/settings.ini");
    ASSERT_TRUE(settings);
    write("input.txt", "0.1 back\n");
    const std::string input = folder.file("input.txt");
    const std::pair<std::string, std::string> cases[] = {
        {"--screenshot " + data + "/settings.ini", "lies in the data folder"},
        {"--stats " + data + "/../data/notes.txt", "lies in the data folder"},
        {"--trace " + folder.file("out.txt") + " --record " + folder.file("./out.txt"),
         "--trace and --record name the same file"},
        {"--replay " + input + " --record " + input, "--replay and --record name the same file"},
        {"--shots " + data, "is the data folder"},
    };
    for (const auto& [args, message] : cases) {
        const Outcome refused = run("--headless --frames 2 --data " + data + " " + args);
        EXPECT_EQ(refused.exitCode, 2) << args;
        EXPECT_NE(refused.output.find(message), std::string::npos) << refused.output;
    }
    EXPECT_EQ(eng::files::readFile(data + "/settings.ini"), settings);
    EXPECT_EQ(eng::files::readFile(input), "0.1 back\n");
    const Outcome shared =
        run("--headless --frames 2 --data " + data + " --trace /dev/null --stats /dev/null");
    EXPECT_EQ(shared.exitCode, 0) << shared.output;
}

// Pictures and settings half-written when the game was killed leave
// temporaries in the data folder; the next start removes them, and only them.
TEST_F(Program, StartUpRemovesTheTemporariesAKillLeftInTheDataFolder) {
    const fs::path data = folder.path() / "data";
    fs::create_directories(data);
    const char* stale[] = {".drawing_1.png.tmp.a1B2c3", ".screeshot.png.tmp.Zz9Yy8",
                           ".settings.ini.tmp.000000"};
    const char* kept[] = {"drawing_1.png", "notes.tmp.a1B2c3", ".drawing_2.png.tmp.longer1"};
    for (const char* name : stale) std::ofstream(data / name) << "half";
    for (const char* name : kept) std::ofstream(data / name) << "whole";
    const Outcome started = run("--headless --frames 2 --data " + data.string());
    ASSERT_EQ(started.exitCode, 0) << started.output;
    for (const char* name : stale) EXPECT_FALSE(fs::exists(data / name)) << name;
    for (const char* name : kept) EXPECT_TRUE(fs::exists(data / name)) << name;
}

// A window wider than 3:4 shows the game as a centred portrait frame: the
// game draws (and the screenshot holds) the widest frame of the window's
// height, whatever the window's shape.
TEST_F(Program, AWideWindowGetsAPortraitFrame) {
    const std::pair<const char*, eng::Size> cases[] = {
        {"1920x1136", {852, 1136}}, {"2000x500", {375, 500}}, {"600x1136", {600, 1136}}};
    for (const auto& [size, frame] : cases) {
        const std::string shot = folder.file(std::string(size) + ".png");
        const Outcome played =
            run("--headless --frames 3 --start match-shadow --size " + std::string(size) +
                " --data " + folder.file("data") + " --screenshot " + shot);
        ASSERT_EQ(played.exitCode, 0) << played.output;
        const eng::Image picture = eng::decodePng(shot);
        EXPECT_EQ(eng::Size(static_cast<float>(picture.width), static_cast<float>(picture.height)),
                  frame)
            << size;
    }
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
    ASSERT_GE(rows.size(), 7u);
    EXPECT_EQ(rows[0].at(0), "scene");
    // Frame 0 draws the main menu; frame 1 opens the level list and frame 2,
    // one switch a frame, the tools scene on top of it.
    const std::vector<std::pair<std::string, std::string>> reached = {
        {"MainMenu", "1"}, {"LevelScreen", "1"}, {"CollectToolScreen", "10"}};
    for (std::size_t i = 0; i < reached.size(); ++i) {
        ASSERT_EQ(rows[i + 1].size(), 13u);
        EXPECT_EQ(rows[i + 1][0], reached[i].first);
        EXPECT_EQ(rows[i + 1][1], reached[i].second) << reached[i].first;
    }
    EXPECT_EQ(rows[3][8].substr(0, 2), "1/");
    // The first frame has nothing to keep: it draws the whole window.
    EXPECT_EQ(rows[1][11], "0.0") << "skipped %";
    EXPECT_EQ(rows[1][12], "100.0") << "redrawn %";
    EXPECT_NE(std::stoi(rows[3][4]), 0) << "draw calls";
    for (const char* summary : {"heaviest", "start-up", "exit"}) {
        const bool found = std::any_of(rows.begin() + 4, rows.end(), [&](const auto& row) {
            return !row.empty() && row[0] == summary;
        });
        EXPECT_TRUE(found) << summary;
    }
}

}  // namespace
