#pragma once

#include <cstddef>
#include <cstdint>
#include <istream>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Types.h"
#include "engine/platform/PlatformInput.h"

// One piece of the player's input: the first finger going down, moving or
// coming up at a point, or the back key. Points are window (view) pixels,
// origin top left, y down; times are seconds of game time.
struct InputEvent {
    // Pause and Resume: the game goes to the background and comes back.
    enum class Kind { Down, Move, Up, Back, Pause, Resume };
    double time = 0;
    Kind kind = Kind::Down;
    eng::Vec2 point;
    // Which finger: the window's mouse is finger 0; random input uses more.
    int finger = 0;
    bool operator==(const InputEvent&) const = default;
};

// Recorded input is plain text, one event per line: "seconds kind x y", e.g.
// "1.250000 down 320 568" or "3.500000 back"; a finger other than the first
// follows the point ("1.3 move 300 560 2"), and "pause" and "resume" take the
// game to the background and back. Blank lines and lines starting
// with '#' are skipped, except "# seed N", the seed of the recorded run (a
// whole number 0..4294967295); times never go backwards, and no line is
// longer than kMaxInputLineChars.
std::string formatInputLine(const InputEvent& event);
std::string formatSeedLine(uint32_t seed);

// A recording of hours of play is a few megabytes and its lines are short:
// input beyond these is no recording.
inline constexpr std::size_t kMaxInputFileBytes = std::size_t{64} << 20;
inline constexpr std::size_t kMaxInputLineChars = 4096;

struct InputScript {
    std::vector<InputEvent> events;
    std::optional<uint32_t> seed;
    std::size_t badLine = 0;  // 1-based number of the first malformed line; 0 when none
    std::string error;
};
InputScript parseInputScript(std::istream& in);

// Hands the event to the director's event dispatcher as the window would.
void deliverInput(const InputEvent& event);

// What of the window's input goes into a recording, at `time`: the touch
// going down, moving and coming up, and the back key once, when it comes up.
std::optional<InputEvent> recordedInput(const eng::PlatformInput& input, double time);
