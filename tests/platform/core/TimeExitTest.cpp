/*
 * Checks two pieces of process-wide state: the elapsed-time clock with its override, and the
 * recorded exit request. Both outlast a single test, so the fixtures clear them around the tests.
 * The real clock is checked against sleeps and the steady clock, while the override is checked for
 * exact values.
 */
#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "ofExit.h"
#include "ofTime.h"

namespace {

class CoreElapsedTime : public testing::Test {
protected:
    // Runs even when an ASSERT ends the test early, so a fixed time cannot leak into a later test.
    void TearDown() override { ofClearElapsedTimeOverride(); }
};

TEST_F(CoreElapsedTime, AdvancesWithTheRealClock) {
    const float seconds = ofGetElapsedTimef();
    const uint64_t millis = ofGetElapsedTimeMillis();
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    // The limit is 1 ms below the sleep to allow for float rounding; there is no upper limit
    // because a sleep may overrun.
    EXPECT_GE(ofGetElapsedTimef() - seconds, 0.029f);
    EXPECT_GE(ofGetElapsedTimeMillis() - millis, 29u);
}

TEST_F(CoreElapsedTime, ResetStartsTheCountAgain) {
    // Gives the clock at least 50 ms to lose, so a reset without effect would be noticed.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const float before = ofGetElapsedTimef();
    ASSERT_GE(before, 0.05f) << "the clock runs from the start of the program";
    // After the reset the clock may count only the time since just before it,
    // which the steady clock measures around it. A pause of any length (a
    // preempted thread, an emulator) lengthens both sides alike; a reset that
    // left the count running would still be ahead by at least `before`.
    const auto resetAt = std::chrono::steady_clock::now();
    ofResetElapsedTimeCounter();
    const float after = ofGetElapsedTimef();
    const uint64_t afterMillis = ofGetElapsedTimeMillis();
    const auto sinceReset = std::chrono::steady_clock::now() - resetAt;
    EXPECT_GE(after, 0.0f);
    // A microsecond more for the float's rounding, far below `before`.
    EXPECT_LE(after, std::chrono::duration<double>(sinceReset).count() + 1e-6);
    // The right side is cut to whole milliseconds: 1.7 ms since the reset allows a reading of at
    // most 1.
    EXPECT_LE(afterMillis, static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(sinceReset).count()));
}

TEST_F(CoreElapsedTime, OverrideDrivesBothGettersUntilCleared) {
    struct Row {
        const char* name;
        float seconds;
        uint64_t millis;
    };
    // 0.7f is slightly less than 0.7, so cutting its exact product with 1000 would give 699, while
    // 700 is expected. A negative time stays negative in seconds but must become 0 in the unsigned
    // milliseconds.
    const Row rows[] = {
        {"just past the autosave interval", 60.001f, 60001},
        {"a float just below a whole millisecond", 0.7f, 700},
        {"zero", 0.0f, 0},
        {"ten minutes", 600.0f, 600000},
        {"negative", -1.0f, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ofSetElapsedTimeOverride(row.seconds);
        EXPECT_EQ(ofGetElapsedTimef(), row.seconds);
        EXPECT_EQ(ofGetElapsedTimeMillis(), row.millis);
    }

    ofSetElapsedTimeOverride(5000.0f);
    ofResetElapsedTimeCounter();
    EXPECT_EQ(ofGetElapsedTimef(), 5000.0f) << "a reset leaves the override alone";

    ofClearElapsedTimeOverride();
    // A lingering override would still read 5000, well above this limit.
    EXPECT_LT(ofGetElapsedTimef(), 1000.0f) << "the real clock is back";
}

class CoreExitRequest : public testing::Test {
protected:
    // Clears before the test as well, so the first checks do not depend on what ran earlier.
    void SetUp() override { ofClearExitRequest(); }
    void TearDown() override { ofClearExitRequest(); }
};

TEST_F(CoreExitRequest, RecordsTheLatestStatusWithoutEndingTheProcess) {
    EXPECT_FALSE(ofExitRequested());
    EXPECT_EQ(ofGetExitStatus(), 0);
    ofExit(1);
    EXPECT_TRUE(ofExitRequested());
    EXPECT_EQ(ofGetExitStatus(), 1);
    // Replaces status 1 with 0 while the request stays set, so a status of 0 alone does not mean
    // that no exit was requested.
    ofExit();
    EXPECT_TRUE(ofExitRequested());
    EXPECT_EQ(ofGetExitStatus(), 0) << "the default status is 0";
    ofExit(-3);
    EXPECT_EQ(ofGetExitStatus(), -3);
    ofClearExitRequest();
    EXPECT_FALSE(ofExitRequested());
    EXPECT_EQ(ofGetExitStatus(), 0);
}

TEST_F(CoreExitRequest, RequestFromAnotherThreadIsSeen) {
    std::thread worker([] { ofExit(1); });
    // The join orders the worker's call before the checks, so no polling is needed.
    worker.join();
    EXPECT_TRUE(ofExitRequested());
    EXPECT_EQ(ofGetExitStatus(), 1);
}

} // namespace
