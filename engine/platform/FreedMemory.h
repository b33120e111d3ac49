#pragma once

namespace eng::memory {

// Large blocks go back to the system as soon as they are freed. By default
// the C library raises the size it keeps in its heap with every large block
// freed, so that decoded pictures and texture storage, once gone, keep
// their pages resident for good. Called once, before the graphics start.
void returnLargeBlocksWhenFreed();

// Hands the system the free pages the heap holds (after a scene left).
void releaseFreedPages();

}  // namespace eng::memory
