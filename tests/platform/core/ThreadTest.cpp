/*
 * Drives ofThread through small subclasses whose threadedFunction leaves its progress in atomics,
 * which the test body reads from its own thread. A typical test starts the thread, polls an atomic
 * through eventually, then stops it or waits for it and checks the flags, the elapsed time or the
 * exact log line. The subclasses wait in their own destructors, because their members and their
 * override are gone by the time the base destructor runs. Log output is captured around the calls
 * that should produce it, so each comparison covers the whole text.
 */
#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "ofThread.h"

namespace {

using Clock = std::chrono::steady_clock;

// The cast drops fractions, so 39.9 ms counts as 39 and a check for at least 40 needs the full 40
// ms.
long millisecondsSince(Clock::time_point start) {
    return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
}

// How long a thread here sleeps when only a stop may end the sleep: far
// longer than any machine takes for the rest of the test, and shorter than
// CTest's time-out, so that a stop that fails to wake it fails the test.
constexpr long longSleepMilliseconds = 60000;

/// Spins (briefly sleeping) until `condition` holds or 30 seconds pass (a
/// time-out for a hung thread only).
template <typename Condition>
bool eventually(Condition condition) {
    const auto deadline = Clock::now() + std::chrono::seconds(30);
    // The condition is tested before the deadline, so one that already holds returns true without
    // sleeping.
    while (!condition()) {
        if (Clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

/// Polls like the folder watcher: work, then a long sleep, until stopped.
class Poller : public ofThread {
public:
    explicit Poller(long interval) : interval(interval) {}
    // The loop ends only on a stop, so this relies on waitForThread asking for one by default.
    ~Poller() override { waitForThread(); }

    std::atomic<int> starts{0};
    std::atomic<int> rounds{0};
    std::atomic<bool> exited{false};
    // Stays -1 until a sleep has returned.
    std::atomic<long> lastSleepMilliseconds{-1};

protected:
    void threadedFunction() override {
        ++starts;
        // Clears what an earlier run left, so true means that the latest run has left its loop.
        exited = false;
        while (isThreadRunning()) {
            // Counted before the sleep, so a count of 1 tells a test that the first sleep is next
            // or under way.
            ++rounds;
            const auto start = Clock::now();
            sleep(interval);
            lastSleepMilliseconds = millisecondsSince(start);
        }
        exited = true;
    }

private:
    long interval;
};

TEST(CoreThread, RunsUntilStoppedAndWaitedFor) {
    Poller poller(1);
    EXPECT_FALSE(poller.isThreadRunning());
    poller.startThread();
    EXPECT_TRUE(poller.isThreadRunning()) << "running as soon as startThread returns";
    ASSERT_TRUE(eventually([&] { return poller.rounds.load() >= 3; }));
    poller.waitForThread();
    EXPECT_FALSE(poller.isThreadRunning());
    EXPECT_TRUE(poller.exited.load());
    // Taken once the thread has ended; at a 1 ms interval, a surviving loop would add several
    // rounds during the 10 ms pause below.
    const int rounds = poller.rounds.load();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(poller.rounds.load(), rounds) << "nothing runs after waitForThread";
}

TEST(CoreThread, StopWakesASleepingThreadAtOnce) {
    const long interval = longSleepMilliseconds;
    Poller poller(interval);
    poller.startThread();
    // The first sleep lasts 60000 ms, so the count stays at 1 and polling cannot miss it.
    ASSERT_TRUE(eventually([&] { return poller.rounds.load() == 1; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(20)); // let it settle into its sleep
    const auto start = Clock::now();
    poller.stopThread();
    EXPECT_FALSE(poller.isThreadRunning()) << "stopThread clears the flag at once";
    // Passing false asks for no stop, so only the stopThread call above can have ended the sleep.
    poller.waitForThread(false);
    const long waited = millisecondsSince(start);
    EXPECT_LT(waited, interval) << "the stop must not wait out the " << interval << " ms interval";
    EXPECT_TRUE(poller.exited.load());
    // Measured inside the thread around the sleep itself, so a sleep that ran its full length
    // would show here.
    EXPECT_LT(poller.lastSleepMilliseconds.load(), interval) << "the sleep was cut short";
}

// Sleeps once without a loop, so the thread ends by itself and `slept` holds the measured length.
class SingleSleep : public ofThread {
public:
    ~SingleSleep() override { waitForThread(); }
    std::atomic<long> slept{-1};

protected:
    void threadedFunction() override {
        const auto start = Clock::now();
        sleep(40);
        slept = millisecondsSince(start);
    }
};

TEST(CoreThread, SleepLastsTheIntervalWhenNotStopped) {
    SingleSleep thread;
    thread.startThread();
    // A stop here could cut the sleep short and leave `slept` below 40, hence false.
    thread.waitForThread(false);
    EXPECT_GE(thread.slept.load(), 40);
    EXPECT_FALSE(thread.isThreadRunning()) << "a thread whose function returned is not running";
}

TEST(CoreThread, SecondStartWarnsAndKeepsTheRunningThread) {
    Poller poller(5);
    poller.startThread();
    // Begins after the first start, so only the second one's output is compared.
    testing::internal::CaptureStdout();
    poller.startThread();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "[warning] ofThread: Cannot start the thread: it is already running\n");
    poller.waitForThread();
    EXPECT_EQ(poller.starts.load(), 1);
}

// Returns at once, so the running flag drops without a stop.
class Once : public ofThread {
public:
    ~Once() override { waitForThread(); }
    std::atomic<int> runs{0};

protected:
    void threadedFunction() override { ++runs; }
};

TEST(CoreThread, ThreadThatEndedCanBeStartedAgain) {
    Once once;
    once.startThread();
    // Polls the flag instead of waiting, which leaves the first thread ended but not yet joined.
    ASSERT_TRUE(eventually([&] { return !once.isThreadRunning(); }));
    once.startThread(); // no waitForThread in between: the ended thread is joined here
    once.waitForThread();
    EXPECT_EQ(once.runs.load(), 2);
}

/// A thread that ignores the stop request until released.
class Stubborn : public ofThread {
public:
    ~Stubborn() override {
        // Must come before the wait: the loop looks at `release` alone, so waiting first would
        // never return.
        release = true;
        waitForThread();
    }
    std::atomic<bool> release{false};

protected:
    void threadedFunction() override {
        while (!release.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
};

TEST(CoreThread, WaitWithTimeoutGivesUpWithAWarning) {
    Stubborn thread;
    thread.startThread();
    testing::internal::CaptureStdout();
    const auto start = Clock::now();
    // The stop is requested but the loop ignores it, so the 50 ms limit has to run out.
    thread.waitForThread(true, 50);
    const long waited = millisecondsSince(start);
    const std::string out = testing::internal::GetCapturedStdout();
    // The thread runs until released, so a wait that did not give up would
    // not return at all.
    EXPECT_GE(waited, 50);
    EXPECT_EQ(out, "[warning] ofThread: waitForThread timed out after 50 ms; the thread is still running\n");
    EXPECT_FALSE(thread.isThreadRunning()) << "the stop was asked for";

    testing::internal::CaptureStdout();
    // The running flag is already false here, so the refusal cannot rest on isThreadRunning alone.
    thread.startThread();
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "[warning] ofThread: Cannot start the thread: it is already running\n")
        << "a stopped thread that has not ended cannot be started";

    thread.release = true;
    // Once released, the loop ends at its next check, about 1 ms later; the limit only keeps a
    // failure from hanging.
    thread.waitForThread(true, longSleepMilliseconds);
    EXPECT_FALSE(thread.isThreadRunning());
}

// Ends by itself after five rounds of about 5 ms each, without looking at the running flag.
class Counted : public ofThread {
public:
    ~Counted() override { waitForThread(); }
    std::atomic<int> rounds{0};

protected:
    void threadedFunction() override {
        for (int i = 0; i < 5; ++i) {
            ++rounds;
            sleep(5);
        }
    }
};

TEST(CoreThread, WaitWithoutStopLetsTheThreadFinish) {
    Counted thread;
    thread.startThread();
    thread.waitForThread(false);
    EXPECT_EQ(thread.rounds.load(), 5);
}

/// Tells an outside flag when its thread has ended, so the flag outlives it.
class Reporting : public ofThread {
public:
    // Keeps a reference, so the caller's atomic must outlive the thread.
    explicit Reporting(std::atomic<bool>& ended) : ended(ended) {}
    ~Reporting() override {
        if (isThreadRunning()) {
            // The stop wakes the long sleep; the wait then holds the destructor until `ended` is
            // set, while the members the thread uses still exist.
            stopThread();
            waitForThread();
        }
    }
    std::atomic<bool> sleeping{false};

protected:
    void threadedFunction() override {
        while (isThreadRunning()) {
            sleeping = true;
            sleep(longSleepMilliseconds);
        }
        ended = true;
    }

private:
    std::atomic<bool>& ended;
};

TEST(CoreThread, DestroyingASleepingThreadReturnsAfterItEnded) {
    // Declared outside the inner block, so it can be read after the thread object is gone.
    std::atomic<bool> ended{false};
    const auto start = Clock::now();
    {
        Reporting thread(ended);
        thread.startThread();
        ASSERT_TRUE(eventually([&] { return thread.sleeping.load(); }));
        // Shows the thread was still alive before the block closed, so a true value afterwards
        // comes from the destruction.
        EXPECT_FALSE(ended.load());
    }
    EXPECT_TRUE(ended.load()) << "the destructor returned before the thread ended";
    EXPECT_LT(millisecondsSince(start), longSleepMilliseconds) << "the destructor waited out the sleep";
}

// Calls waitForThread on its own thread; `returned` turns true only if that call comes back.
class WaitsForItself : public ofThread {
public:
    ~WaitsForItself() override { waitForThread(); }
    std::atomic<bool> returned{false};

protected:
    void threadedFunction() override {
        waitForThread();
        returned = true;
    }
};

TEST(CoreThread, WaitingFromTheThreadItselfWarnsInsteadOfHanging) {
    WaitsForItself thread;
    testing::internal::CaptureStdout();
    thread.startThread();
    ASSERT_TRUE(eventually([&] { return thread.returned.load(); }));
    // This wait comes from the test's thread, so it must end the run without adding a second
    // warning to the captured text.
    thread.waitForThread();
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "[warning] ofThread: waitForThread called from the thread itself, which cannot wait for itself\n");
}

class Throws : public ofThread {
public:
    ~Throws() override { waitForThread(); }

protected:
    // An exception that leaves a std::thread's entry function terminates the process, so the
    // caller of this function has to catch it.
    void threadedFunction() override { throw std::runtime_error("listing failed"); }
};

TEST(CoreThread, ExceptionEndsTheThreadWithAnErrorLine) {
    Throws thread;
    testing::internal::CaptureStderr();
    thread.startThread();
    // The error line is written by the other thread, so the capture is read only after that thread
    // has ended.
    thread.waitForThread(false);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "[ error ] ofThread: threadedFunction ended with an exception: listing failed\n");
    EXPECT_FALSE(thread.isThreadRunning());
}

} // namespace
