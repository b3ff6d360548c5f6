// Every allocation through new passes here and is counted (bench/counting_heap.h).
#include "bench/counting_heap.h"

#include <cstdlib>
#include <new>
#ifndef _WIN32
#include <malloc.h>
#endif

namespace heap = morvane::bench::heap;

void* operator new(std::size_t size) {
    // malloc(0) may return null, which the next line would take for exhausted memory.
    void* p = std::malloc(size ? size : 1);
    if (!p) throw std::bad_alloc();
    ++heap::allocations;
    ++heap::liveBlocks;
#ifndef _WIN32
    // `live` is the total this addition itself produced.
    const size_t live = heap::liveBytes += malloc_usable_size(p);
    if (live > heap::peakBytes) heap::peakBytes = live;
#endif
    return p;
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept {
    // Deleting null is legal and was never counted, so it must not lower liveBlocks.
    if (!p) return;
    --heap::liveBlocks;
#ifndef _WIN32
    // Must precede the free, while the block's size can still be asked.
    heap::liveBytes -= malloc_usable_size(p);
#endif
    std::free(p);
}
void operator delete[](void* p) noexcept { operator delete(p); }
// The size passed is ignored; new added the usable one.
void operator delete(void* p, std::size_t) noexcept { operator delete(p); }
void operator delete[](void* p, std::size_t) noexcept { operator delete(p); }
