#pragma once
// Counts the C++ allocations (operator new) the calling thread makes between
// two calls; this test program replaces the global operator new for it.

#include <cstddef>

namespace velmora_test {

/// Starts counting the calling thread's allocations from zero.
void startCountingAllocations();
/// Stops counting and returns the count since the start.
size_t stopCountingAllocations();

} // namespace velmora_test
