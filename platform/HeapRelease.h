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

}
