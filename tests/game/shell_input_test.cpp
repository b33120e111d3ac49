/*
 * Checks the text form of recorded input and the queue that plays it back. Events formatted as
 * lines must parse to equal events, a bad line must yield its number, a message and no events, and
 * window input must shrink to the few kinds a script holds. The queue is then asked frame by frame
 * which events are due.
 */
#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "host/InputQueue.h"
#include "host/InputScript.h"

namespace {

using Kind = InputEvent::Kind;

InputScript parse(const std::string& text) {
    std::istringstream in(text);
    return parseInputScript(in);
}

TEST(InputScript, WrittenLinesReadBackAsTheSameEvents) {
    const std::vector<InputEvent> events = {
        {0.016667, Kind::Down, {320.25f, 568}},
        {0.05, Kind::Move, {1079.875f, 1.5f}},
        {0.05, Kind::Up, {1079.875f, 1.5f}},
        {0.1, Kind::Down, {5, 6}, 2},  // a second finger
        {2.5, Kind::Back, {}},
        {2.5, Kind::Pause, {}},
        {2.5, Kind::Resume, {}},
    };
    // The comment and the blank line must be skipped without counting as a bad line.
    std::string text = "# a comment\n\n";
    // Exact equality works after the round trip because the times have at most six decimals and
    // the coordinates, such as 320.25 and 1079.875, are exact in binary.
    for (const InputEvent& event : events) text += formatInputLine(event) + "\n";
    const InputScript script = parse(text);
    EXPECT_EQ(script.badLine, 0u) << script.error;
    EXPECT_EQ(script.events, events);
}

TEST(InputScript, AMalformedLineIsReportedByItsNumber) {
    struct Case {
        std::string text;
        std::size_t line;
    };
    const Case cases[] = {
        {"0.5 down 1 2\nhello\n", 2},
        {"0.5 tap 1 2\n", 1},
        {"0.5 down 1\n", 1},
        {"# note\n0.5 up 1 2 3 4\n", 2},
        {"-1 back\n", 1},
        {"1 down 1 2\n0.5 up 1 2\n", 2},
        {"\n\n1 back\nnan back\n", 4},
        {"0.5 up 1 2 10\n", 1},
        {"0.5 move 1 2 -1\n", 1},
        {"0.5 pause 1 2\n", 1},
        {"# seed -5\n", 1},
        {"1 back\n# seed 4294967296\n", 2},
        {"# seed twelve\n", 1},
        {std::string(kMaxInputLineChars, ' ') + "1 back\n", 1},
    };
    for (const Case& bad : cases) {
        const InputScript script = parse(bad.text);
        EXPECT_EQ(script.badLine, bad.line) << bad.text;
        EXPECT_FALSE(script.error.empty());
        EXPECT_TRUE(script.events.empty());
    }
}

// A hostile line must not come back whole in the message.
TEST(InputScript, TheMessageQuotesOnlyTheStartOfALongToken) {
    // "1 back " takes 7 characters, so the whole line is one short of the limit and fails for its
    // token, not its length.
    const std::string token(kMaxInputLineChars - 8, 'z');
    const InputScript script = parse("1 back " + token + "\n");
    EXPECT_EQ(script.badLine, 1u);
    EXPECT_NE(script.error.find("zzzz"), std::string::npos) << script.error;
    EXPECT_LT(script.error.size(), 120u);
}

// A recording replays the back key as one press and release, so only the
// release is kept; a cancelled touch is not written either.
TEST(InputScript, RecordsTheTouchPhasesAndTheBackKeyOnce) {
    using Platform = eng::PlatformInput::Kind;
    const eng::PlatformInput window[] = {
        {Platform::Down, 0, {10, 20}},   {Platform::Move, 0, {11, 21}},
        {Platform::Up, 0, {12, 22}},     {Platform::Down, 1, {30, 40}},
        {Platform::Cancel, 1, {30, 40}}, {Platform::BackPressed, 0, {}},
        {Platform::BackReleased, 0, {}},
    };
    std::vector<InputEvent> recorded;
    for (const eng::PlatformInput& input : window)
        if (const std::optional<InputEvent> event = recordedInput(input, 1.5))
            recorded.push_back(*event);
    EXPECT_EQ(recorded, (std::vector<InputEvent>{{1.5, Kind::Down, {10, 20}},
                                                 {1.5, Kind::Move, {11, 21}},
                                                 {1.5, Kind::Up, {12, 22}},
                                                 {1.5, Kind::Down, {30, 40}},
                                                 {1.5, Kind::Back, {}}}));
}

TEST(InputQueue, HandsOutEventsOnTheFrameTheirTimeFallsIn) {
    constexpr double frame = 1.0 / 60;
    InputQueue queue;
    // The first time lies just after 1/60 and the second just before 2/60, so a plain comparison
    // with the start or the end of a frame would put one of them on the wrong frame.
    queue.add({0.016667, Kind::Down, {1, 1}});  // written with six decimals: frame 1
    queue.add({0.033333, Kind::Up, {1, 1}});    // frame 2
    std::vector<int> frames;
    for (int f = 0; f < 4; ++f)
        queue.deliverDue(f * frame, frame, [&](const InputEvent&) { frames.push_back(f); });
    EXPECT_EQ(frames, (std::vector<int>{1, 2}));
    EXPECT_TRUE(queue.empty());
}

}  // namespace
