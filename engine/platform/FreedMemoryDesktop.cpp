#include <malloc.h>

#include "engine/platform/FreedMemory.h"

namespace eng::memory {
namespace {

// Pictures, texture storage and frames are all far larger; the many small
// blocks of nodes and actions stay in the heap.
constexpr int kLargeBlockBytes = 256 * 1024;

}  // namespace

void returnLargeBlocksWhenFreed() {
    mallopt(M_MMAP_THRESHOLD, kLargeBlockBytes);
}

void releaseFreedPages() {
    malloc_trim(0);
}

}  // namespace eng::memory
