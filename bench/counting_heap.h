// The benchmarks' counts of the heap, kept by their own operator new and delete
// (bench/counting_heap.cpp, linked into each benchmark that reads them): that a path allocates
// nothing, that a run leaves no block behind, how much a step takes at its peak.
#pragma once

#include <atomic>
#include <cstddef>

namespace morvane::bench::heap {

inline std::atomic<long> allocations{0};  // every allocation through new so far
inline std::atomic<long> liveBlocks{0};   // those not deleted yet
#ifndef _WIN32
// In usable bytes (malloc_usable_size): what is live now, and the most that was live since
// `peakBytes` was last set. Not kept on Windows, where a block's size costs a call.
inline std::atomic<size_t> liveBytes{0};
inline std::atomic<size_t> peakBytes{0};
#endif

}  // namespace morvane::bench::heap
