#pragma once
// What a call writes to standard output or standard error, captured around
// it (GoogleTest's capture, at the file descriptor, so the log's lines count
// too). Header-only.
//
// A capture still open when an exception leaves the call would make the next
// one abort ("only one capturer can exist at a time"), so each is ended on
// the way out before the exception goes on.

#include <functional>
#include <string>

#include <gtest/gtest.h>

namespace velmora_test {

/// What `action` writes to standard output (the log's notice and warning lines).
inline std::string captureStdout(const std::function<void()>& action) {
    ::testing::internal::CaptureStdout();
    try {
        action();
    } catch (...) {
        ::testing::internal::GetCapturedStdout();
        throw;
    }
    return ::testing::internal::GetCapturedStdout();
}

/// What `action` writes to standard error (the log's error and fatal lines).
inline std::string captureStderr(const std::function<void()>& action) {
    ::testing::internal::CaptureStderr();
    try {
        action();
    } catch (...) {
        ::testing::internal::GetCapturedStderr();
        throw;
    }
    return ::testing::internal::GetCapturedStderr();
}

/// What `action` writes to standard output; what it writes to standard error
/// is kept out of the test's output and dropped.
inline std::string captureStdoutDroppingStderr(const std::function<void()>& action) {
    ::testing::internal::CaptureStderr();
    std::string output;
    try {
        output = captureStdout(action);
    } catch (...) {
        ::testing::internal::GetCapturedStderr();
        throw;
    }
    ::testing::internal::GetCapturedStderr();
    return output;
}

} // namespace velmora_test
