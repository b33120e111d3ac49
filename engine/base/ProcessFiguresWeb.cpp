/*
 * Answers from Emscripten's clock and heap size; the clock counts milliseconds, so 1500 becomes
 * 1.5 seconds.
 */
#include <emscripten/emscripten.h>
#include <emscripten/heap.h>

#include "engine/base/ProcessFigures.h"

namespace eng::process {

double threadCpuSeconds() {
    return emscripten_get_now() * 1e-3;
}

double cpuSeconds() {
    return emscripten_get_now() * 1e-3;
}

std::size_t residentBytes() {
    return emscripten_get_heap_size();
}

}  // namespace eng::process
