// The exit request: a status and a flag shared by every thread.
#include "ofExit.h"

#include <atomic>

namespace {

// One atomic word for flag and status, so a reader never sees the flag of one
// request with the status of another. Bit 32 is the flag, the low 32 bits the
// status.
std::atomic<unsigned long long> request{0};

constexpr unsigned long long requestedBit = 1ULL << 32;

} // namespace

void ofExit(int status) { request.store(requestedBit | static_cast<unsigned int>(status)); }

bool ofExitRequested() { return (request.load() & requestedBit) != 0; }

int ofGetExitStatus() { return static_cast<int>(static_cast<unsigned int>(request.load() & 0xFFFFFFFFULL)); }

void ofClearExitRequest() { request.store(0); }
