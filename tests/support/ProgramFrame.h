#pragma once

#include <optional>

#include "host/InputQueue.h"
#include "host/InputScript.h"
#include "host/autoplay/Player.h"
#include "tests/support/HeadlessApp.h"

namespace testing_support {

// One frame as the kitchen program runs it: the autoplay player (if any)
// looks and queues its gestures, the input that is due is delivered, then the
// frame is drawn.
inline void programFrame(HeadlessApp& game, InputQueue& input, autoplay::Player* player) {
    const double now = static_cast<double>(game.director().getFrameCount()) * HeadlessApp::kFrame;
    if (player) player->update(now);
    input.deliverDue(now, HeadlessApp::kFrame, deliverInput);
    game.stepFrames(1);
}
inline void programFrame(HeadlessApp& game, InputQueue& input,
                         std::optional<autoplay::Player>& player) {
    programFrame(game, input, player ? &*player : nullptr);
}

}  // namespace testing_support
