#pragma once
// The platform clock: time elapsed since the platform started, or since the
// window reset the counter when it opened.
//
// The clock is monotonic (unaffected by changes of the wall-clock time). Tests
// that depend on elapsed time drive it with ofSetElapsedTimeOverride instead
// of waiting. All functions may be called from any thread.

#include <cstdint>

/// Seconds elapsed on the platform clock (the override when one is set).
float ofGetElapsedTimef();
/// Whole milliseconds elapsed on the platform clock (the override when one is
/// set, rounded to the nearest millisecond; 0 for a negative override).
uint64_t ofGetElapsedTimeMillis();
/// Restarts the elapsed time at 0. The window calls it when it opens, so that
/// the frame loop's time starts with the first frame. Leaves an override alone.
void ofResetElapsedTimeCounter();

/// Test hook: from now on the two getters report `seconds` instead of the
/// real elapsed time, until ofClearElapsedTimeOverride.
void ofSetElapsedTimeOverride(float seconds);
/// Test hook: the getters report the real elapsed time again.
void ofClearElapsedTimeOverride();
