#pragma once
// Playing frames in a test as the main loop does, without running it: the
// platform's update event, notified again and again until something holds.
// Header-only.

#include <chrono>
#include <functional>
#include <thread>

#include "ofEvents.h"

namespace velmora_test {

/// Notifies the platform's update event once, as one frame of the main loop does.
inline void notifyUpdate() {
    ofEventArgs args;
    ofNotifyEvent(ofEvents().update, args);
}

/// Notifies the update event about 200 times a second until `done` holds or
/// `seconds` have passed; returns `done()`.
inline bool pumpUpdatesUntil(const std::function<bool()>& done, double seconds = 5.0) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < deadline) {
        notifyUpdate();
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return done();
}

} // namespace velmora_test
