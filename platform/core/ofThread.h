#pragma once
// A thread of its own for an object: derive, override threadedFunction, start.
//
//     class Poller : public ofThread {
//     public:
//         ~Poller() override { waitForThread(); }  // stop and join here, see below
//     protected:
//         void threadedFunction() override {
//             while (isThreadRunning()) { poll(); sleep(500); }
//         }
//     };
//
// stopThread only asks: it clears the running flag and wakes a sleep() at
// once, and threadedFunction is expected to return when it sees the flag
// cleared. waitForThread then joins.
//
// Destruction: a derived class must stop and join its thread in its own
// destructor. The base destructor does so as well (so that the thread never
// outlives the object), but by then the derived part is already gone while
// threadedFunction may still be using it. Never destroy the object from its
// own thread.

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

/// The base class of objects that run a function on a thread of their own.
class ofThread {
public:
    ofThread();
    /// Stops the thread and waits for it when it still runs (see the note above).
    virtual ~ofThread();

    ofThread(const ofThread&) = delete;
    ofThread& operator=(const ofThread&) = delete;

    /// Starts threadedFunction on a new thread; isThreadRunning is true from
    /// the moment this returns. Refuses, with a warning, while an earlier
    /// thread of this object has not ended (also when asked from that thread).
    /// Any thread.
    void startThread();
    /// Asks the thread to stop: isThreadRunning becomes false and a sleep() in
    /// progress returns at once. Does not wait. Any thread.
    void stopThread();
    /// Waits until the thread has ended and joins it, first asking it to stop
    /// when `callStopThread` is true. With `milliseconds` >= 0 it waits at
    /// most that long and, when the thread is still running then, logs a
    /// warning and returns without joining. Returns at once when there is no
    /// thread. Not from this object's own thread (logs a warning and returns).
    void waitForThread(bool callStopThread = true, long milliseconds = -1);
    /// True from startThread until stopThread is called or threadedFunction
    /// returns. Any thread.
    bool isThreadRunning() const;

protected:
    /// The body of the thread. The default does nothing.
    virtual void threadedFunction();
    /// Sleeps `milliseconds`, or less: returns early as soon as the thread is
    /// asked to stop (and at once when it is not running). Meant for the
    /// object's own thread.
    void sleep(long milliseconds);

private:
    void run();
    bool isCurrentThread() const;

    std::atomic<bool> running{false};
    // Set by the thread itself as it begins, so that calls from the thread
    // can be told apart without touching `thread`.
    std::atomic<std::thread::id> threadId{};
    // Guards `thread` against concurrent start, wait and destruction.
    std::mutex control;
    std::thread thread;
    // `state` guards `finished` and pairs with `wake`, which wakes sleep() on
    // stop and waitForThread when the thread ends.
    std::mutex state;
    std::condition_variable wake;
    bool finished = true;
};
