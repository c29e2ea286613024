#include "platform/core/heap_policy.h"

#include <cstdlib>  // defines __GLIBC__ where the C library is glibc

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace pl {

void returnLargeBlocksToTheSystem() {
#if defined(__GLIBC__)
    // Setting the bound by hand also turns off glibc's raising of it.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
}

}  // namespace pl
