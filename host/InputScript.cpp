#include "host/InputScript.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <string_view>
#include <utility>

#include "engine/director/Director.h"

namespace {

constexpr std::array<std::pair<InputEvent::Kind, const char*>, 4> kKindNames{{
    {InputEvent::Kind::Down, "down"},
    {InputEvent::Kind::Move, "move"},
    {InputEvent::Kind::Up, "up"},
    {InputEvent::Kind::Back, "back"},
}};

const char* nameOf(InputEvent::Kind kind) {
    for (const auto& [k, name] : kKindNames)
        if (k == kind) return name;
    return "?";
}

bool kindNamed(const std::string& name, InputEvent::Kind& kind) {
    for (const auto& [k, n] : kKindNames)
        if (name == n) {
            kind = k;
            return true;
        }
    return false;
}

constexpr std::string_view kSeedMark = "# seed ";

// How much of an offending word a message quotes: a hostile file's word can
// be megabytes long.
constexpr std::size_t kQuotedChars = 24;

std::string quoted(const std::string& word) {
    if (word.size() <= kQuotedChars) return "'" + word + "'";
    return "'" + word.substr(0, kQuotedChars) + "...'";
}

// The one finger the window's input uses for the mouse.
constexpr int kFinger = 0;

// Why `line` is not an event, or empty when it is one (then stored in `event`).
std::string parseLine(const std::string& line, InputEvent& event) {
    std::istringstream words(line);
    std::string kindName;
    if (!(words >> event.time) || !std::isfinite(event.time) || event.time < 0)
        return "expected a time in seconds first";
    if (!(words >> kindName) || !kindNamed(kindName, event.kind))
        return "expected down, move, up or back after the time";
    if (event.kind != InputEvent::Kind::Back && !(words >> event.point.x >> event.point.y))
        return "expected the x and y of the point";
    std::string rest;
    if (words >> rest) return "unexpected " + quoted(rest) + " at the end";
    return {};
}

}  // namespace

std::string formatInputLine(const InputEvent& event) {
    char line[96];
    if (event.kind == InputEvent::Kind::Back)
        std::snprintf(line, sizeof line, "%.6f back", event.time);
    else
        std::snprintf(line, sizeof line, "%.6f %s %.9g %.9g", event.time, nameOf(event.kind),
                      static_cast<double>(event.point.x), static_cast<double>(event.point.y));
    return line;
}

std::string formatSeedLine(uint32_t seed) {
    return std::string(kSeedMark) + std::to_string(seed);
}

InputScript parseInputScript(std::istream& in) {
    InputScript script;
    std::string line;
    for (std::size_t number = 1; std::getline(in, line); ++number) {
        const std::size_t first = line.find_first_not_of(" \t\r");
        if (first != std::string::npos && line.compare(first, kSeedMark.size(), kSeedMark) == 0) {
            std::istringstream words(line.substr(first + kSeedMark.size()));
            uint32_t seed = 0;
            if (words >> seed) script.seed = seed;
            continue;
        }
        if (first == std::string::npos || line[first] == '#') continue;
        InputEvent event;
        std::string problem = parseLine(line, event);
        if (problem.empty() && !script.events.empty() && event.time < script.events.back().time)
            problem = "the time goes backwards";
        if (!problem.empty()) {
            script.badLine = number;
            script.error = std::move(problem);
            script.events.clear();
            return script;
        }
        script.events.push_back(event);
    }
    return script;
}

void deliverInput(const InputEvent& event) {
    eng::EventDispatcher& events = eng::Director::instance().eventDispatcher();
    switch (event.kind) {
        case InputEvent::Kind::Down:
            events.touchBegan(kFinger, event.point);
            break;
        case InputEvent::Kind::Move:
            events.touchMoved(kFinger, event.point);
            break;
        case InputEvent::Kind::Up:
            events.touchEnded(kFinger, event.point);
            break;
        case InputEvent::Kind::Back:
            events.keyPressed(eng::kKeyBack);
            events.keyReleased(eng::kKeyBack);
            break;
    }
}

std::optional<InputEvent> recordedInput(const eng::PlatformInput& input, double time) {
    using Kind = eng::PlatformInput::Kind;
    switch (input.kind) {
        case Kind::Down:
            return InputEvent{time, InputEvent::Kind::Down, input.point};
        case Kind::Move:
            return InputEvent{time, InputEvent::Kind::Move, input.point};
        case Kind::Up:
            return InputEvent{time, InputEvent::Kind::Up, input.point};
        case Kind::BackReleased:
            return InputEvent{time, InputEvent::Kind::Back, {}};
        case Kind::Cancel:
        case Kind::BackPressed:
            return std::nullopt;
    }
    return std::nullopt;
}
