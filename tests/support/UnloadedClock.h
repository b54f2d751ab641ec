#pragma once
// A clock for tests that time their own thread on a shared, busy machine.

#include <chrono>
#include <fstream>

namespace velmora_test {

/// Elapsed time of the calling thread less the time it spent ready to run but
/// waiting in the scheduler's queue for a CPU (the second field of the
/// kernel's /proc/thread-self/schedstat). An interval on it is what the
/// thread's own work and sleeps took, whatever else the machine runs: a thread
/// that oversleeps or spins still shows it in full. Only the difference of two
/// readings on the same thread means anything.
class UnloadedClock {
public:
    /// Seconds on this clock for the calling thread.
    static double now() {
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
        return wall - queuedSeconds();
    }

private:
    static double queuedSeconds() {
        std::ifstream schedstat("/proc/thread-self/schedstat");
        unsigned long long running = 0;
        unsigned long long queued = 0;
        schedstat >> running >> queued;
        return static_cast<double>(queued) / 1e9;
    }
};

} // namespace velmora_test
