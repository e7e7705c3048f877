#include "platform/HeapRelease.h"

#include <cstdlib>   // says which C library this is
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace HeapRelease {

void giveBackFreed()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

void largePiecesApart()
{
#if defined(__GLIBC__)
    // A fixed threshold also stops the C library from raising the heaps'
    // trim threshold with it: freed tops go back too.
    mallopt(M_MMAP_THRESHOLD, 4 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 8 * 1024 * 1024);
#endif
}

}
