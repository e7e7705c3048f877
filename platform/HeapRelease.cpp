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

}
