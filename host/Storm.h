#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/base/Types.h"
#include "host/InputScript.h"

// A child's worst, from a seed: taps anywhere (off the window too), fast
// drags, a second finger while the first is down, the back key, and the game
// sent to the background and back with touches in between. Events start at
// `startTime` (game seconds) and are in the window's pixels.
std::vector<InputEvent> childsWorstInput(uint32_t seed, std::size_t count, eng::Size window,
                                         double startTime);
