#pragma once

#include <cstddef>

// Figures about the running program that `--stats` and the director's frame
// costs read. Each platform has its own source: ProcessFiguresDesktop.cpp on
// the desktop, ProcessFiguresWeb.cpp in a browser, where there are no CPU
// clocks and no resident set to ask for.
namespace eng::process {

// CPU seconds of the calling thread. In a browser, the wall clock: the game's
// one thread is busy exactly while it runs.
double threadCpuSeconds();
// CPU seconds of the whole process (every thread). In a browser, the wall
// clock too.
double cpuSeconds();
// Memory the process holds: the resident set, or in a browser the size of
// the WebAssembly heap.
std::size_t residentBytes();

}  // namespace eng::process
