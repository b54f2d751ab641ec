// The replaced global operator new and delete behind AllocationCount.h.
#include "AllocationCount.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>

#include <execinfo.h>
#include <unistd.h>

namespace {

// Only ever grows and is never reset; each AllocationCount keeps the value from its own start and
// subtracts it.
std::atomic<unsigned long> allocations{0};
// A depth, not a flag, so nested counters on one thread keep counting until the last is gone.
// Threads without a counter stay at 0 and go uncounted.
thread_local int countingHere = 0;

// With VELMORA_ALLOCATION_TRACE set, each counted allocation prints the stack
// that made it (to standard error), to find out who allocates.
const bool tracing = std::getenv("VELMORA_ALLOCATION_TRACE") != nullptr;
// Keeps trace from entering itself again if printing a stack reaches operator new; such an
// allocation is still counted, just not printed.
thread_local bool inTrace = false;

void trace() {
    if (!tracing || inTrace) return;
    inTrace = true;
    void* frames[12];
    const int depth = backtrace(frames, 12);
    // Writes straight to the descriptor, where backtrace_symbols would malloc an array of strings.
    backtrace_symbols_fd(frames, depth, 2);
    const char line[] = "--\n";
    if (write(2, line, sizeof line - 1) < 0) {
    }
    inTrace = false;
}

void* allocate(std::size_t size) {
    if (countingHere > 0) {
        // Relaxed order is enough, as no other data is published through the counter.
        allocations.fetch_add(1, std::memory_order_relaxed);
        trace();
    }
    // malloc(0) may return null, which would look like a failure here, so an empty request asks
    // for one byte.
    if (void* block = std::malloc(size == 0 ? 1 : size)) return block;
    throw std::bad_alloc();
}

void* allocateAligned(std::size_t size, std::align_val_t alignment) {
    if (countingHere > 0) allocations.fetch_add(1, std::memory_order_relaxed);
    const std::size_t align = static_cast<std::size_t>(alignment);
    // aligned_alloc wants a multiple of the alignment: 100 bytes at 64 become 163 / 64 * 64 = 128,
    // and 0 bytes become 64.
    const std::size_t rounded = (std::max<std::size_t>(size, 1) + align - 1) / align * align;
    if (void* block = std::aligned_alloc(align, rounded)) return block;
    throw std::bad_alloc();
}

} // namespace

namespace velmora_bench {

AllocationCount::AllocationCount() : start(allocations.load()) { ++countingHere; }

AllocationCount::~AllocationCount() { --countingHere; }

unsigned long AllocationCount::sinceStart() const { return allocations.load() - start; }

} // namespace velmora_bench

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
// Shares the counted path and turns its bad_alloc into the null that nothrow callers expect.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new(std::size_t size, std::align_val_t alignment) { return allocateAligned(size, alignment); }
void* operator new[](std::size_t size, std::align_val_t alignment) { return allocateAligned(size, alignment); }
// The blocks come from malloc, so free is their matching release.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }
// Memory from aligned_alloc is also released with free, so the alignment is not needed here.
void operator delete(void* block, std::align_val_t) noexcept { std::free(block); }
void operator delete[](void* block, std::align_val_t) noexcept { std::free(block); }
void operator delete(void* block, std::size_t, std::align_val_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept { std::free(block); }
#pragma GCC diagnostic pop
