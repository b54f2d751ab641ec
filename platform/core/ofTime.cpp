// The platform clock on std::chrono::steady_clock, with a test override.
#include "ofTime.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <limits>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int64_t unset = std::numeric_limits<int64_t>::min();

// Both atomics are constant-initialised, so the clock works before (and after)
// the dynamic initialisation of this file, e.g. from another file's static
// constructor or from an atexit handler.
std::atomic<int64_t> startNanoseconds{unset};
// NaN means no override; one atomic, so readers never see half an update.
std::atomic<double> overrideSeconds{std::numeric_limits<double>::quiet_NaN()};

int64_t nowNanoseconds() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
}

int64_t startTime() {
    int64_t start = startNanoseconds.load();
    if (start != unset) return start;
    const int64_t now = nowNanoseconds();
    // The first caller fixes the start; a concurrent one adopts it.
    if (startNanoseconds.compare_exchange_strong(start, now)) return now;
    return start;
}

// The clock starts when the program does, not at the first question.
struct StartClockAtLoad {
    StartClockAtLoad() { startTime(); }
} startClockAtLoad;

int64_t elapsedNanoseconds() { return nowNanoseconds() - startTime(); }

} // namespace

float ofGetElapsedTimef() {
    const double forced = overrideSeconds.load();
    if (!std::isnan(forced)) return static_cast<float>(forced);
    return static_cast<float>(static_cast<double>(elapsedNanoseconds()) * 1e-9);
}

uint64_t ofGetElapsedTimeMillis() {
    const double forced = overrideSeconds.load();
    if (!std::isnan(forced)) return forced > 0.0 ? static_cast<uint64_t>(std::llround(forced * 1000.0)) : 0;
    const int64_t elapsed = elapsedNanoseconds();
    return elapsed > 0 ? static_cast<uint64_t>(elapsed / 1000000) : 0;
}

void ofResetElapsedTimeCounter() { startNanoseconds.store(nowNanoseconds()); }

void ofSetElapsedTimeOverride(float seconds) { overrideSeconds.store(static_cast<double>(seconds)); }

void ofClearElapsedTimeOverride() { overrideSeconds.store(std::numeric_limits<double>::quiet_NaN()); }
