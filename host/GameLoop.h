#pragma once

#include "host/Options.h"

// Runs the game as the options say until the window closes, the game ends,
// the frame budget is used up or the autoplay player is done. Returns the
// program's exit code.
int runKitchen(const Options& options);
