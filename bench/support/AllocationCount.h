#pragma once
// Counting the main thread's heap allocations in a benchmark: a program that
// links AllocationCount.cpp has its global operator new replaced by one that
// counts, on the thread that made an AllocationCount only (so other threads,
// such as the image watcher's polling, do not blur the count).

namespace velmora_bench {

/// Counts the calling thread's heap allocations (operator new in all its
/// forms) while it lives.
class AllocationCount {
public:
    AllocationCount();
    ~AllocationCount();
    AllocationCount(const AllocationCount&) = delete;
    AllocationCount& operator=(const AllocationCount&) = delete;

    /// Allocations since construction.
    unsigned long sinceStart() const;

private:
    unsigned long start;
};

} // namespace velmora_bench
