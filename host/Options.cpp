/*
 * Turns the program's arguments into Options, and writes the help text and the window's settings.
 * parseOptions looks each name up in two tables, one of flags and one of options with a value; a
 * value's setter checks and stores it and answers with the problem, empty when there is none.
 * Rules that span two options wait until all arguments are read, so their order does not matter.
 * The first problem ends the parsing, and default options are returned with it. The dish codes in
 * both the checks and the help come from the scene registry.
 */
#include "host/Options.h"

#include <algorithm>
#include <charconv>
#include <functional>
#include <limits>
#include <map>
#include <set>
#include <sstream>
#include <string_view>
#include <utility>

#include "app/SceneRegistry.h"
#include "host/StartScene.h"

namespace {

// The whole text must be the number: from_chars stops at the first character that does not fit, so
// 12px fails on stop != end, and empty text, a leading blank or a plus sign fails with an error.
// Both limits are included.
template <class Number>
std::optional<Number> parseNumber(std::string_view text, Number min, Number max) {
    Number value{};
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || stop != end || value < min || value > max) return std::nullopt;
    return value;
}

// The largest window side the game draws: beyond it a frame takes seconds
// and gigabytes.
constexpr int kMaxWindowSide = 4096;

// Splits at the first x: 640x1136 gives 640 and 1136, while in 640x1136x2 the height text is
// 1136x2 and fails. A side of 0 is refused.
std::optional<std::pair<int, int>> parseSize(std::string_view text) {
    const std::size_t x = text.find('x');
    if (x == std::string_view::npos) return std::nullopt;
    // The window limit is not applied here, so that 5000x5000 reaches the --size setter and gets
    // the message with the limit instead of the one about the format.
    const int most = std::numeric_limits<int>::max();
    const auto width = parseNumber<int>(text.substr(0, x), 1, most);
    const auto height = parseNumber<int>(text.substr(x + 1), 1, most);
    if (!width || !height) return std::nullopt;
    return std::pair{*width, *height};
}

// The text in last goes before the final word of two or more: with " or " three words read "a, b
// or c", and a single word stands alone.
std::string joined(const std::vector<std::string>& words, const std::string& last = ", ") {
    std::string text;
    for (std::size_t i = 0; i < words.size(); ++i)
        text += (i == 0 ? "" : i + 1 == words.size() ? last : ", ") + words[i];
    return text;
}

// The start names of the scenes whose dish the integer picks.
std::vector<std::string> scenesPickedBy(DishIndex index) {
    std::vector<std::string> names;
    for (const SceneRow& scene : sceneRegistry())
        if (scene.dishIndex == index) names.emplace_back(scene.startName);
    return names;
}

// Their dishes as "CODE name".
std::vector<std::string> dishesPickedBy(DishIndex index) {
    std::vector<std::string> dishes;
    for (const SceneRow& scene : sceneRegistry())
        if (scene.dishIndex == index)
            for (const Dish& dish : scene.dishes)
                dishes.push_back(std::to_string(dish.code) + " " + dish.name);
    return dishes;
}

// Walks the same rows as dishesPickedBy, so a refused code is answered with just the codes that
// would pass.
bool picksADish(DishIndex index, int code) {
    for (const SceneRow& scene : sceneRegistry())
        if (scene.dishIndex == index)
            for (const Dish& dish : scene.dishes)
                if (dish.code == code) return true;
    return false;
}

// An option's line of the help text: the description from column 22 on,
// wrapped to lines of at most 79 columns.
std::string described(const std::string& option, const std::string& text) {
    constexpr std::size_t kColumn = 22;
    constexpr std::size_t kWidth = 79;
    std::string out = "  " + option;
    // Pads a short option to the column; resize would also cut one longer than 20 characters, as
    // two blanks come first.
    out.resize(kColumn, ' ');
    std::size_t lineStart = 0;
    bool lineEmpty = true;
    std::istringstream words(text);
    for (std::string word; words >> word;) {
        // A dish code stays on the line of its dish.
        if (std::all_of(word.begin(), word.end(), [](char c) { return c >= '0' && c <= '9'; })) {
            std::string dish;
            if (words >> dish) word += " " + dish;
        }
        // The 1 is the blank before the word. With 70 columns filled, a word of 8 makes 79 and
        // stays, while one of 9 wraps. An empty line takes its word whatever the length, or a word
        // too long for the width would leave a line of blanks before it.
        if (!lineEmpty && out.size() - lineStart + 1 + word.size() > kWidth) {
            out += "\n";
            lineStart = out.size();
            out.append(kColumn, ' ');
            lineEmpty = true;
        }
        if (!lineEmpty) out += ' ';
        out += word;
        lineEmpty = false;
    }
    return out + "\n";
}

// An option that takes a value stores it, or says what is wrong with it.
using ValueSetter = std::function<std::string(Options&, const std::string& value)>;
using FlagSetter = std::function<void(Options&)>;

const std::map<std::string, FlagSetter, std::less<>>& flags() {
    static const std::map<std::string, FlagSetter, std::less<>> table{
        {"--headless", [](Options& o) { o.headless = true; }},
        {"--autoplay", [](Options& o) { o.autoplay = true; }},
        {"--list-scenes", [](Options& o) { o.listScenes = true; }},
        {"--help", [](Options& o) { o.help = true; }},
    };
    return table;
}

// The field is a pointer to member, so one setter serves each text option. An empty value is
// refused because combinationError and viewConfig read an empty field as an option not given:
// --replay= would otherwise pass as no replay at all.
ValueSetter text(std::string Options::*field) {
    return [field](Options& o, const std::string& value) {
        if (value.empty()) return std::string("needs a non-empty value");
        o.*field = value;
        return std::string();
    };
}

// A dish index option: a whole number that is one of the dish codes.
ValueSetter dishCode(std::optional<int> Options::*field, DishIndex index) {
    return [field, index](Options& o, const std::string& value) {
        // Parsed over all of int, since the registry decides which codes count. The field is
        // written even when the code is refused; parseOptions then drops these options.
        o.*field =
            parseNumber(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
        if (o.*field && picksADish(index, *(o.*field))) return std::string();
        return "wants " + joined(dishesPickedBy(index), " or ");
    };
}

// Each setter returns the problem or an empty text. parseOptions puts the name and value in front,
// so the messages are worded to follow them, as in "--frames 0: wants a whole number of frames >=
// 1".
const std::map<std::string, ValueSetter, std::less<>>& valueOptions() {
    static const std::map<std::string, ValueSetter, std::less<>> table{
        {"--size",
         [](Options& o, const std::string& v) {
             const auto size = parseSize(v);
             if (!size) return std::string("wants WIDTHxHEIGHT in pixels, e.g. 640x1136");
             const auto [width, height] = *size;
             if (width > kMaxWindowSide || height > kMaxWindowSide)
                 return "the window can be at most " + std::to_string(kMaxWindowSide) + "x" +
                        std::to_string(kMaxWindowSide);
             o.windowSize = eng::Size(static_cast<float>(width), static_cast<float>(height));
             return std::string();
         }},
        {"--frames",
         [](Options& o, const std::string& v) {
             // from_chars refuses a minus sign for an unsigned type, so -1 is an error and does
             // not wrap to a huge count.
             o.frames = parseNumber<uint64_t>(v, 1, std::numeric_limits<uint64_t>::max());
             return o.frames ? std::string() : std::string("wants a whole number of frames >= 1");
         }},
        {"--seed",
         [](Options& o, const std::string& v) {
             // The range matches what the seed line of a recording accepts.
             o.seed = parseNumber<uint32_t>(v, 0, std::numeric_limits<uint32_t>::max());
             return o.seed ? std::string() : std::string("wants a whole number 0..4294967295");
         }},
        {"--start",
         [](Options& o, const std::string& v) {
             if (!isStartSceneName(v)) return "names a scene: one of " + joined(startSceneNames());
             o.start = v;
             return std::string();
         }},
        {"--level-index", dishCode(&Options::levelIndex, DishIndex::Level)},
        {"--food-index", dishCode(&Options::foodIndex, DishIndex::Food)},
        {"--assets", text(&Options::assetsDir)},
        {"--data", text(&Options::dataDir)},
        {"--screenshot", text(&Options::screenshotFile)},
        {"--trace", text(&Options::traceFile)},
        {"--record", text(&Options::recordFile)},
        {"--replay", text(&Options::replayFile)},
        {"--shots", text(&Options::shotsDir)},
        {"--stats", text(&Options::statsFile)},
        {"--redraw",
         [](Options& o, const std::string& v) {
             if (v != "full" && v != "damage") return std::string("wants full or damage");
             o.redraw = v == "full" ? eng::RedrawMode::Full : eng::RedrawMode::Damage;
             return std::string();
         }},
    };
    return table;
}

// A dish index given for a scene it does not pick the dish of.
std::string dishWithoutItsScene(const std::string& option, DishIndex index, const Options& o) {
    // The scene is null when the start name finds none; that counts as a mismatch, and the message
    // names the scenes that would do.
    const SceneRow* scene = findStartScene(o.start);
    if (scene && scene->dishIndex == index) return {};
    return option + " needs --start " + joined(scenesPickedBy(index), " or ");
}

// Options that only make sense together.
std::string combinationError(const Options& o) {
    // Checked only after the last argument, because --level-index may come before the --start it
    // needs.
    if (o.levelIndex) {
        if (std::string problem = dishWithoutItsScene("--level-index", DishIndex::Level, o);
            !problem.empty())
            return problem;
    }
    if (o.foodIndex) {
        if (std::string problem = dishWithoutItsScene("--food-index", DishIndex::Food, o);
            !problem.empty())
            return problem;
    }
    if (o.autoplay && !o.replayFile.empty())
        return "--autoplay and --replay both drive the input; choose one";
    return {};
}

}  // namespace

// The arguments must be the options alone; a program name in front would be refused as an unknown
// option.
ParsedOptions parseOptions(const std::vector<std::string>& args) {
    Options options;
    // An option given twice would quietly keep one of its values.
    std::set<std::string> given;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const std::size_t equals = arg.find('=');
        // Without an equals sign the position is npos and substr takes the whole argument.
        // --seed=1 and --seed 1 thus share the name --seed, and giving both is caught as a repeat.
        const std::string name = arg.substr(0, equals);
        if (!given.insert(name).second) return {{}, name + " is given more than once"};
        if (const auto flag = flags().find(name); flag != flags().end()) {
            if (equals != std::string::npos) return {{}, name + " takes no value"};
            flag->second(options);
            continue;
        }
        const auto option = valueOptions().find(name);
        if (option == valueOptions().end())
            return {{}, "unknown option '" + arg + "' (see --help)"};
        // The text after the first equals sign is the value, so --data=a=b gives a=b. Otherwise
        // the next argument is taken, whatever it looks like, and ++i keeps the loop from reading
        // it again as an option.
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

// Lines with scene names or dishes go through described, since their length depends on the
// registry; the others are wrapped by hand to the same column. The size limit is typed here too,
// so a change to kMaxWindowSide needs one here as well, as does a new row in the option tables.
std::string usageText() {
    return "usage: kitchen [options]\n"
           "  --size WxH          window size in pixels (default 640x1136, at most\n"
           "                      4096x4096)\n"
           "  --assets DIR        asset folder (default: <program dir>/assets, then\n"
           "                      <program dir>/../share/kitchen/assets)\n"
           "  --data DIR          folder for the settings and the snapshot picture\n"
           "                      (default: the user's data folder, kitchen)\n"
           "  --headless          no display and no sound device; fixed 1/60 s frames\n"
           "  --frames N          quit after N frames\n"
           "  --screenshot FILE   save the last frame as a PNG\n"
           "  --seed N            seed of the game's random numbers\n" +
           described("--start NAME",
                     "open a scene on top of the level list: " + joined(startSceneNames())) +
           described("--level-index N", "with --start " + joined(scenesPickedBy(DishIndex::Level)) +
                                            ": " + joined(dishesPickedBy(DishIndex::Level))) +
           described("--food-index N", "with --start " + joined(scenesPickedBy(DishIndex::Food)) +
                                           ": " + joined(dishesPickedBy(DishIndex::Food))) +
           described("--list-scenes",
                     "print the scenes, one line per scene and dish code, tab-separated: "
                     "start name, class, level index, food index, level-list scroll index "
                     "and thumbnail (\"-\" for none), after a line of column names that "
                     "starts with #") +
           "  --trace FILE        write scene switches, host calls, sounds and settings\n"
           "                      writes as JSON lines\n"
           "  --autoplay          let the built-in player play the story from --start\n"
           "                      (default: from the main menu)\n"
           "  --record FILE       write the input as text lines (seconds kind x y)\n"
           "  --replay FILE       play such a file back as input; without --frames the\n"
           "                      run ends 3 s after the file's last event\n"
           "  --shots DIR         a screenshot of every new scene, a second after it starts\n"
           "  --stats FILE        write frame statistics per scene (CPU of update and\n"
           "                      drawing, draw calls, memory, switch times) at the end\n"
           "  --redraw MODE       full: draw the whole window every frame; damage\n"
           "                      (default): draw only what changed, nothing when\n"
           "                      nothing did\n"
           "  --help              show this text\n";
}

eng::PlatformConfig viewConfig(const Options& options, const std::string& title,
                               const eng::SurfaceAttributes& surface) {
    eng::PlatformConfig config;
    config.title = title;
    config.windowSize = options.windowSize;
    config.headless = options.headless;
    config.surface = surface;
    // True when either screenshot option is given: text() refuses an empty value, so a given
    // option leaves its field non-empty.
    config.readsShownFrames = !options.shotsDir.empty() || !options.screenshotFile.empty();
    config.vsync = false;  // the program's step clock paces the window
    config.redraw = options.redraw;
    return config;
}
