/*
 * Turns input events into lines of text and back, and feeds them to the engine. parseInputScript
 * pulls in one bounded line at a time, sets seed lines and comments apart and has parseLine fill
 * an event from the rest; the first bad line ends the reading. The writers share the kind names,
 * the seed mark and the rule for which kinds carry a point with the parser. recordedInput picks
 * what of the window's input becomes an event, and deliverInput sends an event to the director or
 * the application.
 */
#include "host/InputScript.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <string_view>
#include <utility>

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/platform/Application.h"

namespace {

// Both directions use this table, so a kind is read back by the word it was written with. A new
// kind needs a row here and the size raised; a size larger than the rows would leave null names
// for kindNamed to compare.
constexpr std::array<std::pair<InputEvent::Kind, const char*>, 6> kKindNames{{
    {InputEvent::Kind::Down, "down"},
    {InputEvent::Kind::Move, "move"},
    {InputEvent::Kind::Up, "up"},
    {InputEvent::Kind::Back, "back"},
    {InputEvent::Kind::Pause, "pause"},
    {InputEvent::Kind::Resume, "resume"},
}};

bool hasPoint(InputEvent::Kind kind) {
    return kind == InputEvent::Kind::Down || kind == InputEvent::Kind::Move ||
           kind == InputEvent::Kind::Up;
}

// Fingers a recording may name: the mouse and a child's other hand's few.
constexpr int kMaxFinger = 9;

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
constexpr const char* kBlanks = " \t\r";

// The seed of a seed line, all of its text but the blanks around it.
std::optional<uint32_t> parseSeed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return std::nullopt;
    // A last non-blank exists because a first one does. With a blank, 42 and a carriage return,
    // first is 1 and the last is 2, so 2 + 1 - 1 = 2 characters remain.
    text = text.substr(first, text.find_last_not_of(kBlanks) + 1 - first);
    uint32_t seed = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seed);
    // from_chars takes no sign for an unsigned number and reports 4294967296 as out of range; the
    // end test refuses text such as 12x, where it stops early.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return seed;
}

enum class LineRead { Line, TooLong, End };

// The next line, without its line break, read no further than
// kMaxInputLineChars: a file of one endless line must not fill the memory.
LineRead readLine(std::istream& in, std::string& line) {
    using Traits = std::char_traits<char>;
    line.clear();
    std::streambuf* buffer = in.rdbuf();
    if (!buffer) return LineRead::End;
    for (;;) {
        const Traits::int_type c = buffer->sbumpc();
        // Text after the last line break still counts as a line; the call after it finds nothing
        // and gives End.
        if (Traits::eq_int_type(c, Traits::eof()))
            return line.empty() ? LineRead::End : LineRead::Line;
        if (Traits::to_char_type(c) == '\n') return LineRead::Line;
        // Tested before adding, so a line of exactly kMaxInputLineChars passes when its line break
        // follows, and one more character makes it too long. A carriage return counts too.
        if (line.size() == kMaxInputLineChars) return LineRead::TooLong;
        line += Traits::to_char_type(c);
    }
}

// How much of an offending word a message quotes: a hostile file's word can
// be megabytes long.
constexpr std::size_t kQuotedChars = 24;

std::string quoted(const std::string& word) {
    return "'" + eng::log::clipped(word, kQuotedChars) + "'";
}

// Why `line` is not an event, or empty when it is one (then stored in `event`).
std::string parseLine(const std::string& line, InputEvent& event) {
    std::istringstream words(line);
    std::string kindName;
    // A NaN would pass the test for negative times and defeat the order check in parseInputScript,
    // since a less-than comparison with it is false.
    if (!(words >> event.time) || !std::isfinite(event.time) || event.time < 0)
        return "expected a time in seconds first";
    if (!(words >> kindName) || !kindNamed(kindName, event.kind))
        return "expected down, move, up, back, pause or resume after the time";
    if (hasPoint(event.kind)) {
        if (!(words >> event.point.x >> event.point.y)) return "expected the x and y of the point";
        // Nothing but blanks after y means the finger was left out and stays at the event's 0;
        // otherwise the next word must be one. "1.3 move 300 560 2" gives finger 2.
        if (!(words >> std::ws).eof()) {
            if (!(words >> event.finger) || event.finger < 0 || event.finger > kMaxFinger)
                return "expected a finger from 0 to " + std::to_string(kMaxFinger) +
                       " after the point";
        }
    }
    std::string rest;
    if (words >> rest) return "unexpected " + quoted(rest) + " at the end";
    return {};
}

}  // namespace

// Finger 0 is left out, as parseLine falls back to it. Nine significant digits bring a 32-bit
// float back exactly; the time keeps six decimals, and InputQueue's half frame of slack absorbs
// the rounding.
std::string formatInputLine(const InputEvent& event) {
    char line[112];
    if (!hasPoint(event.kind))
        std::snprintf(line, sizeof line, "%.6f %s", event.time, nameOf(event.kind));
    else if (event.finger == 0)
        std::snprintf(line, sizeof line, "%.6f %s %.9g %.9g", event.time, nameOf(event.kind),
                      static_cast<double>(event.point.x), static_cast<double>(event.point.y));
    else
        std::snprintf(line, sizeof line, "%.6f %s %.9g %.9g %d", event.time, nameOf(event.kind),
                      static_cast<double>(event.point.x), static_cast<double>(event.point.y),
                      event.finger);
    return line;
}

std::string formatSeedLine(uint32_t seed) {
    return std::string(kSeedMark) + std::to_string(seed);
}

InputScript parseInputScript(std::istream& in) {
    InputScript script;
    // A refused script keeps no events, so a caller cannot play the part before the bad line.
    const auto refuse = [&script](std::size_t number, std::string problem) {
        script.badLine = number;
        script.error = std::move(problem);
        script.events.clear();
        return script;
    };
    std::string line;
    for (std::size_t number = 1;; ++number) {
        const LineRead read = readLine(in, line);
        if (read == LineRead::End) break;
        if (read == LineRead::TooLong)
            return refuse(number,
                          "longer than " + std::to_string(kMaxInputLineChars) + " characters");
        const std::size_t first = line.find_first_not_of(kBlanks);
        // Must come before the test for '#', which would skip the seed as a comment. A later seed
        // line replaces an earlier one.
        if (first != std::string::npos && line.compare(first, kSeedMark.size(), kSeedMark) == 0) {
            script.seed = parseSeed(std::string_view(line).substr(first + kSeedMark.size()));
            if (!script.seed) return refuse(number, "expected a seed from 0 to 4294967295");
            continue;
        }
        if (first == std::string::npos || line[first] == '#') continue;
        InputEvent event;
        std::string problem = parseLine(line, event);
        // Equal times pass, so several events can share one moment and keep their order in the
        // file.
        if (problem.empty() && !script.events.empty() && event.time < script.events.back().time)
            problem = "the time goes backwards";
        if (!problem.empty()) return refuse(number, std::move(problem));
        script.events.push_back(event);
    }
    return script;
}

void deliverInput(const InputEvent& event) {
    eng::EventDispatcher& events = eng::Director::instance().eventDispatcher();
    switch (event.kind) {
        case InputEvent::Kind::Down:
            events.touchBegan(event.finger, event.point);
            break;
        case InputEvent::Kind::Move:
            events.touchMoved(event.finger, event.point);
            break;
        case InputEvent::Kind::Up:
            events.touchEnded(event.finger, event.point);
            break;
        case InputEvent::Kind::Back:
            events.keyPressed(eng::kKeyBack);
            events.keyReleased(eng::kKeyBack);
            break;
        case InputEvent::Kind::Pause:
        case InputEvent::Kind::Resume: {
            // As the platform tells the application; without one, the frame loop alone.
            const bool pause = event.kind == InputEvent::Kind::Pause;
            if (eng::Application* app = eng::Application::current())
                pause ? app->onBackground() : app->onForeground();
            else if (pause)
                eng::Director::instance().stopAnimation();
            else
                eng::Director::instance().startAnimation();
            break;
        }
    }
}

std::optional<InputEvent> recordedInput(const eng::PlatformInput& input, double time) {
    using Kind = eng::PlatformInput::Kind;
    switch (input.kind) {
        case Kind::Down:
            return InputEvent{time, InputEvent::Kind::Down, input.point, 0};
        case Kind::Move:
            return InputEvent{time, InputEvent::Kind::Move, input.point, 0};
        case Kind::Up:
            return InputEvent{time, InputEvent::Kind::Up, input.point, 0};
        case Kind::BackReleased:
            return InputEvent{time, InputEvent::Kind::Back, {}, 0};
        case Kind::Cancel:
        // The press is left out because deliverInput sends both halves of the key for the one
        // event made from the release.
        case Kind::BackPressed:
            return std::nullopt;
    }
    return std::nullopt;
}
