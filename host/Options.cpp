#include "host/Options.h"

#include <charconv>
#include <functional>
#include <limits>
#include <map>
#include <string_view>

#include "host/StartScene.h"

namespace {

template <class Number>
std::optional<Number> parseNumber(std::string_view text, Number min, Number max) {
    Number value{};
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || stop != end || value < min || value > max) return std::nullopt;
    return value;
}

std::optional<eng::Size> parseSize(std::string_view text) {
    const std::size_t x = text.find('x');
    if (x == std::string_view::npos) return std::nullopt;
    const auto width = parseNumber<int>(text.substr(0, x), 1, 16384);
    const auto height = parseNumber<int>(text.substr(x + 1), 1, 16384);
    if (!width || !height) return std::nullopt;
    return eng::Size(static_cast<float>(*width), static_cast<float>(*height));
}

std::string joined(const std::vector<std::string>& words) {
    std::string text;
    for (const std::string& word : words) text += (text.empty() ? "" : ", ") + word;
    return text;
}

// An option that takes a value stores it, or says what is wrong with it.
using ValueSetter = std::function<std::string(Options&, const std::string& value)>;
using FlagSetter = std::function<void(Options&)>;

const std::map<std::string, FlagSetter, std::less<>>& flags() {
    static const std::map<std::string, FlagSetter, std::less<>> table{
        {"--headless", [](Options& o) { o.headless = true; }},
        {"--autoplay", [](Options& o) { o.autoplay = true; }},
        {"--help", [](Options& o) { o.help = true; }},
    };
    return table;
}

ValueSetter text(std::string Options::*field) {
    return [field](Options& o, const std::string& value) {
        if (value.empty()) return std::string("needs a non-empty value");
        o.*field = value;
        return std::string();
    };
}

const std::map<std::string, ValueSetter, std::less<>>& valueOptions() {
    static const std::map<std::string, ValueSetter, std::less<>> table{
        {"--size",
         [](Options& o, const std::string& v) {
             const auto size = parseSize(v);
             if (!size) return std::string("wants WIDTHxHEIGHT in pixels, e.g. 640x1136");
             o.windowSize = *size;
             return std::string();
         }},
        {"--frames",
         [](Options& o, const std::string& v) {
             o.frames = parseNumber<uint64_t>(v, 1, std::numeric_limits<uint64_t>::max());
             return o.frames ? std::string() : std::string("wants a whole number of frames >= 1");
         }},
        {"--seed",
         [](Options& o, const std::string& v) {
             o.seed = parseNumber<uint32_t>(v, 0, std::numeric_limits<uint32_t>::max());
             return o.seed ? std::string() : std::string("wants a whole number 0..4294967295");
         }},
        {"--start",
         [](Options& o, const std::string& v) {
             if (!isStartSceneName(v)) return "names a scene: one of " + joined(startSceneNames());
             o.start = v;
             return std::string();
         }},
        {"--level-index",
         [](Options& o, const std::string& v) {
             o.levelIndex = parseNumber(v, 1, 5);
             return o.levelIndex
                        ? std::string()
                        : std::string("wants 1 burger, 2 pizza, 3 hot dog, 4 toast or 5 omelette");
         }},
        {"--food-index",
         [](Options& o, const std::string& v) {
             o.foodIndex = parseNumber(v, 1, 100);
             if (o.foodIndex && (*o.foodIndex <= 5 || *o.foodIndex == 100)) return std::string();
             return std::string(
                 "wants 1 soup, 2 juice, 3 hot dog and omelette, 4 pizza, 5 toast or 100 burger");
         }},
        {"--assets", text(&Options::assetsDir)},
        {"--data", text(&Options::dataDir)},
        {"--screenshot", text(&Options::screenshotFile)},
        {"--trace", text(&Options::traceFile)},
        {"--record", text(&Options::recordFile)},
        {"--replay", text(&Options::replayFile)},
        {"--shots", text(&Options::shotsDir)},
        {"--stats", text(&Options::statsFile)},
    };
    return table;
}

// Options that only make sense together.
std::string combinationError(const Options& o) {
    if (o.levelIndex && o.start != "food-maker") return "--level-index needs --start food-maker";
    if (o.foodIndex && o.start != "baby") return "--food-index needs --start baby";
    if (o.autoplay && !o.replayFile.empty())
        return "--autoplay and --replay both drive the input; choose one";
    return {};
}

}  // namespace

ParsedOptions parseOptions(const std::vector<std::string>& args) {
    Options options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const std::size_t equals = arg.find('=');
        const std::string name = arg.substr(0, equals);
        if (const auto flag = flags().find(name); flag != flags().end()) {
            if (equals != std::string::npos) return {{}, name + " takes no value"};
            flag->second(options);
            continue;
        }
        const auto option = valueOptions().find(name);
        if (option == valueOptions().end())
            return {{}, "unknown option '" + arg + "' (see --help)"};
        std::string value;
        if (equals != std::string::npos)
            value = arg.substr(equals + 1);
        else if (i + 1 < args.size())
            value = args[++i];
        else
            return {{}, name + " needs a value"};
        if (std::string problem = option->second(options, value); !problem.empty())
            return {{}, name + " " + value + ": " + problem};
    }
    if (std::string problem = combinationError(options); !problem.empty()) return {{}, problem};
    return {options, {}};
}

std::string usageText() {
    return "usage: kitchen [options]\n"
           "  --size WxH          window size in pixels (default 640x1136)\n"
           "  --assets DIR        asset folder (default: <program dir>/assets, then\n"
           "                      <program dir>/../share/kitchen/assets)\n"
           "  --data DIR          folder for the settings and the snapshot picture\n"
           "                      (default: the user's data folder, kitchen)\n"
           "  --headless          no display and no sound device; fixed 1/60 s frames\n"
           "  --frames N          quit after N frames\n"
           "  --screenshot FILE   save the last frame as a PNG\n"
           "  --seed N            seed of the game's random numbers\n"
           "  --start NAME        open a scene on top of the level list: " +
           joined(startSceneNames()) +
           "\n"
           "  --level-index N     with --start food-maker: 1 burger, 2 pizza, 3 hot dog,\n"
           "                      4 toast, 5 omelette\n"
           "  --food-index N      with --start baby: 1 soup, 2 juice, 3 hot dog and omelette,\n"
           "                      4 pizza, 5 toast, 100 burger\n"
           "  --trace FILE        write scene switches, host calls, sounds and settings\n"
           "                      writes as JSON lines\n"
           "  --autoplay          let the built-in player play the story from --start\n"
           "                      (default: from the main menu)\n"
           "  --record FILE       write the input as text lines (seconds kind x y)\n"
           "  --replay FILE       play such a file back as input\n"
           "  --shots DIR         a screenshot of every new scene, a second after it starts\n"
           "  --stats FILE        write frame statistics per scene (CPU of update and\n"
           "                      drawing, draw calls, memory, switch times) at the end\n"
           "  --help              show this text\n";
}

eng::PlatformConfig viewConfig(const Options& options, const std::string& title,
                               const eng::SurfaceAttributes& surface) {
    eng::PlatformConfig config;
    config.title = title;
    config.windowSize = options.windowSize;
    config.headless = options.headless;
    config.surface = surface;
    config.readsShownFrames = !options.shotsDir.empty() || !options.screenshotFile.empty();
    config.vsync = false;  // the program's step clock paces the window
    return config;
}
