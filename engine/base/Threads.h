#pragma once

namespace eng {

// Whether the program can start threads: a browser build without shared
// memory cannot, and then work meant for a worker runs where it is asked for.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr bool kHasThreads = false;
#else
inline constexpr bool kHasThreads = true;
#endif

}  // namespace eng
