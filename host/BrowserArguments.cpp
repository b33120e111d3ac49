/*
 * Builds the game's command line from a page's arguments by checking each one against a fixed
 * table. The game's own folders and trace go in first, then every accepted option with its value.
 * The first argument that fails a check ends the work with an error message.
 */
#include "host/BrowserArguments.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace {

// The kind of value decides the handling: None takes no further argument, Given passes the next
// one on unchecked, and OutputFile has it checked and placed at the root.
struct PageOption {
    std::string_view name;
    enum class Value { None, Given, OutputFile } value;
};

// What a page may ask for: the story's start, its randomness and length,
// the player, the drawing mode, and outputs the tests read back from the file system.
constexpr std::array<PageOption, 10> kPageOptions{{
    {"--size", PageOption::Value::Given},
    {"--seed", PageOption::Value::Given},
    {"--frames", PageOption::Value::Given},
    {"--start", PageOption::Value::Given},
    {"--level-index", PageOption::Value::Given},
    {"--food-index", PageOption::Value::Given},
    {"--autoplay", PageOption::Value::None},
    {"--redraw", PageOption::Value::Given},
    {"--screenshot", PageOption::Value::OutputFile},
    {"--stats", PageOption::Value::OutputFile},
}};

// An output is a plain name in the output folder: no folders, nothing hidden.
bool plainFileName(const std::string& name) {
    // The empty test has to come before front(), which is undefined on an empty string. Refusing a
    // leading dot also rules out "..", and the character set below has no slash.
    return !name.empty() && name.size() <= 64 && name.front() != '.' &&
           std::all_of(name.begin(), name.end(), [](char c) {
               return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                      c == '.' || c == '-' || c == '_';
           });
}

}  // namespace

BrowserArguments browserArguments(const std::vector<std::string>& pageArgs) {
    BrowserArguments result;
    result.args = {"--assets", kBrowserAssetsFolder, "--data", kBrowserDataFolder,
                   "--trace",  "/dev/stdout"};
    for (std::size_t i = 0; i < pageArgs.size(); ++i) {
        const std::string& name = pageArgs[i];
        const auto option = std::find_if(kPageOptions.begin(), kPageOptions.end(),
                                         [&name](const PageOption& o) { return o.name == name; });
        if (option == kPageOptions.end()) {
            // On an error, args still holds what was gathered so far, so callers must look at
            // error before using it.
            result.error = name + " cannot be asked for in a browser";
            return result;
        }
        result.args.push_back(name);
        if (option->value == PageOption::Value::None) continue;
        if (i + 1 == pageArgs.size()) {
            result.error = name + " needs a value";
            return result;
        }
        // Stepping i here keeps the loop from reading the value as an option name: with --seed 7
        // --autoplay, i goes from 0 to 1 here and the loop resumes at 2.
        const std::string& value = pageArgs[++i];
        if (option->value == PageOption::Value::OutputFile) {
            if (!plainFileName(value)) {
                result.error = name + " wants a plain file name (letters, digits, dots, dashes)";
                return result;
            }
            result.args.push_back("/" + value);
        } else {
            result.args.push_back(value);
        }
    }
    return result;
}
