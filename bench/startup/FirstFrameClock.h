#pragma once
// The line a benchmarked program prints once its first frame is on screen:
// "first-frame-ns " and the system-wide monotonic clock in nanoseconds, which
// the driver compares with the time it started the program.

#include <cstdio>
#include <ctime>

inline void printFirstFrameTime() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    std::printf("first-frame-ns %lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
    std::fflush(stdout);
}
