// The main of every test program: runs the tests, then brings the process
// down to its main thread before main returns, and fails the program when any
// other thread is still alive.
//
// LeakSanitizer scans at exit with the world stopped; a thread that is still
// ending while it does so can make the scan itself fault ("Tracer caught
// signal 11") after every test has passed. So no thread may outlive main:
// our own threads are joined by their owners, library threads are stopped
// here, and a thread left over is reported by name and fails the run.

#include <dirent.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

// The foreign libraries' own shutdown calls, referenced weakly: a test
// program that does not link the library gets null here and skips the call.
extern "C" {
int gst_is_initialized(void) __attribute__((weak));
void gst_deinit(void) __attribute__((weak));
void g_thread_pool_set_max_unused_threads(int maximum) __attribute__((weak));
}

namespace {

/// Ends what the libraries keep running between tests. Everything the tests
/// made is gone by now; nothing of these libraries is used afterwards.
void stopLibraryThreads() {
    // GStreamer's system clock thread and its task pool end with it.
    if (gst_is_initialized != nullptr && gst_deinit != nullptr && gst_is_initialized()) gst_deinit();
    // GLib keeps threads of finished tasks (GStreamer's streaming threads)
    // idle for reuse; with no idle thread allowed, each is woken and ends.
    if (g_thread_pool_set_max_unused_threads != nullptr) g_thread_pool_set_max_unused_threads(0);
}

/// The threads of this process other than the calling one, as "name (id)".
std::vector<std::string> otherThreads() {
    std::vector<std::string> threads;
    DIR* tasks = opendir("/proc/self/task");
    if (tasks == nullptr) return threads;
    const std::string self = std::to_string(gettid());
    while (const dirent* entry = readdir(tasks)) {
        const std::string id = entry->d_name;
        if (id == "." || id == ".." || id == self) continue;
        std::ifstream comm("/proc/self/task/" + id + "/comm");
        std::string name;
        // A thread that ended between the listing and the read is gone.
        if (!std::getline(comm, name)) continue;
        threads.push_back(name + " (" + id + ")");
    }
    closedir(tasks);
    return threads;
}

/// Waits for threads that were asked to stop, up to `limit`; the threads still
/// alive then.
std::vector<std::string> threadsLeftAfter(std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    std::vector<std::string> threads = otherThreads();
    while (!threads.empty() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        threads = otherThreads();
    }
    return threads;
}

} // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    const int status = RUN_ALL_TESTS();
    stopLibraryThreads();
    // Library threads stop asynchronously once asked; a few seconds is far
    // more than any of them needs, even on a loaded machine.
    const std::vector<std::string> left = threadsLeftAfter(std::chrono::seconds(10));
    if (!left.empty()) {
        std::fprintf(stderr, "Threads still alive as the test program ends (only the main thread may be):\n");
        for (const std::string& thread : left) std::fprintf(stderr, "  %s\n", thread.c_str());
        std::fflush(stderr);
        return 1;
    }
    return status;
}
