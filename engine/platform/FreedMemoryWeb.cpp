#include "engine/platform/FreedMemory.h"

namespace eng::memory {

// A WebAssembly memory never shrinks: freed blocks are only reused.
void returnLargeBlocksWhenFreed() {}
void releaseFreedPages() {}

}  // namespace eng::memory
