// Threads on std::thread, with a stop that wakes the thread's sleep at once.
#include "ofThread.h"

#include <chrono>
#include <exception>
#include <system_error>

#include "ofLog.h"

// Runs threadedFunction on a std::thread that can be stopped, waited for and started again. The
// control mutex serialises starting, joining and detaching; the state mutex guards finished and
// the clearing of running that sleepers wait on. Where both are needed, control is taken first.
// Clearing running only asks the thread to end, while finished tells that threadedFunction has
// returned.
ofThread::ofThread() = default;

ofThread::~ofThread() {
    if (isCurrentThread()) {
        // Cannot join itself; run() will still touch this object as it ends.
        ofLogError("ofThread") << "An ofThread is destroyed by its own thread; destroy it from another thread";
        stopThread();
        std::lock_guard<std::mutex> guard(control);
        if (thread.joinable()) thread.detach();
        return;
    }
    std::lock_guard<std::mutex> guard(control);
    if (!thread.joinable()) return;
    // stopThread takes only the state mutex, so it can be called with control held. The join has
    // no time limit.
    stopThread();
    thread.join();
}

void ofThread::startThread() {
    if (isCurrentThread()) {
        ofLogWarning("ofThread") << "Cannot start the thread: it is already running";
        return;
    }
    std::lock_guard<std::mutex> guard(control);
    bool ended;
    {
        std::lock_guard<std::mutex> stateGuard(state);
        ended = finished;
    }
    // After stopThread, running is already false while threadedFunction may still be busy; testing
    // finished as well refuses the start instead of blocking in the join below.
    if (running.load() || !ended) {
        ofLogWarning("ofThread") << "Cannot start the thread: it is already running";
        return;
    }
    // A thread that ended on its own is joined before the next one starts.
    if (thread.joinable()) thread.join();
    {
        std::lock_guard<std::mutex> stateGuard(state);
        finished = false;
    }
    // Set before the thread exists: set afterwards, it could overwrite the false stored by a run()
    // that ended quickly.
    running.store(true);
    try {
        thread = std::thread(&ofThread::run, this);
    } catch (const std::system_error& error) {
        running.store(false);
        std::lock_guard<std::mutex> stateGuard(state);
        // No run() will set this after a failed launch, and without it every later start would be
        // refused.
        finished = true;
        ofLogError("ofThread") << "Cannot start the thread: " << error.what();
    }
}

void ofThread::stopThread() {
    {
        // Cleared under the lock that sleep() waits with, so that a sleeper
        // between its test and its wait cannot miss the wake-up.
        std::lock_guard<std::mutex> guard(state);
        running.store(false);
    }
    wake.notify_all();
}

// A negative time waits without limit. After a timeout the thread stays joinable, so a later call
// can wait again.
void ofThread::waitForThread(bool callStopThread, long milliseconds) {
    if (isCurrentThread()) {
        ofLogWarning("ofThread") << "waitForThread called from the thread itself, which cannot wait for itself";
        return;
    }
    std::lock_guard<std::mutex> guard(control);
    if (!thread.joinable()) return;
    if (callStopThread) stopThread();
    if (milliseconds >= 0) {
        std::unique_lock<std::mutex> lock(state);
        // stopThread signals the same condition variable, so the predicate keeps waiting until
        // run() has really finished.
        if (!wake.wait_for(lock, std::chrono::milliseconds(milliseconds), [this] { return finished; })) {
            ofLogWarning("ofThread") << "waitForThread timed out after " << milliseconds
                                     << " ms; the thread is still running";
            return;
        }
    }
    thread.join();
}

bool ofThread::isThreadRunning() const { return running.load(); }

void ofThread::threadedFunction() {}

// Returns at once when running is already false.
void ofThread::sleep(long milliseconds) {
    std::unique_lock<std::mutex> lock(state);
    wake.wait_for(lock, std::chrono::milliseconds(milliseconds < 0 ? 0 : milliseconds),
                  [this] { return !running.load(); });
}

void ofThread::run() {
    threadId.store(std::this_thread::get_id());
    try {
        threadedFunction();
    } catch (const std::exception& error) {
        ofLogError("ofThread") << "threadedFunction ended with an exception: " << error.what();
    } catch (...) {
        ofLogError("ofThread") << "threadedFunction ended with an unknown exception";
    }
    // Cleared because the system may give an ended thread's id to a new one, which isCurrentThread
    // would then mistake for this thread.
    threadId.store(std::thread::id());
    {
        std::lock_guard<std::mutex> guard(state);
        running.store(false);
        finished = true;
    }
    wake.notify_all();
}

bool ofThread::isCurrentThread() const { return threadId.load() == std::this_thread::get_id(); }
