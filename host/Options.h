#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Types.h"
#include "engine/platform/Platform.h"

// What the `kitchen` program was asked to do.
struct Options {
    eng::Size windowSize{640, 1136};
    std::string assetsDir;  // empty: next to the program, then its share folder
    std::string dataDir;    // empty: the user's data folder
    bool headless = false;
    std::optional<uint64_t> frames;
    std::string screenshotFile;
    std::optional<uint32_t> seed;
    std::string start;  // a scene opened on top of the level list
    std::optional<int> levelIndex;
    std::optional<int> foodIndex;
    std::string traceFile;
    bool autoplay = false;
    std::string recordFile;
    std::string replayFile;
    std::string shotsDir;
    std::string statsFile;
    eng::RedrawMode redraw = eng::RedrawMode::Damage;
    bool listScenes = false;
    bool help = false;
};

struct ParsedOptions {
    std::optional<Options> options;
    std::string error;  // set when `options` is empty
};

// Reads the arguments after the program name; "--name value" and
// "--name=value" both work.
ParsedOptions parseOptions(const std::vector<std::string>& args);

std::string usageText();

// The window the options ask for, with the title and surface the game wants.
eng::PlatformConfig viewConfig(const Options& options, const std::string& title,
                               const eng::SurfaceAttributes& surface);

// The exit code for a bad command line or a bad input file.
inline constexpr int kUsageExitCode = 2;
