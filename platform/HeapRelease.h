#pragma once
// Memory that the program has freed, given back to the system.  The C
// library keeps freed memory for the next allocations; after a single large
// piece of work (a text of megabytes taken in, a long history's reports)
// that memory would stay resident for the rest of the run, as the heap is
// only given back from its top.

namespace HeapRelease {

// Gives the free memory of the heap back to the system (the pages of every
// free stretch, not only the heap's top).
void giveBackFreed();

// From now on every large allocation (from 4 MiB) has pages of its own,
// given back as soon as it is freed.  The C library otherwise
// raises that limit after the first large piece it frees, and keeps later
// large pieces in the heaps of the threads that freed them, where they stay
// resident: work of many large pieces on several threads (the quit's
// reports) would hold their sum.
void largePiecesApart();

}
