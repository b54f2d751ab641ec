// The main of every test program: runs the tests, then brings the process
// down to its main thread before main returns, and fails the program when any
// thread of ours is still alive.
//
// LeakSanitizer scans at exit with the world stopped; a thread that is still
// ending while it does so can make the scan itself fault ("Tracer caught
// signal 11") after every test has passed. So no thread may outlive main:
// our own threads are joined by their owners, library threads are stopped
// here, and a thread left over is reported by name and fails the run.
//
// Two kinds of thread are not ours to end and are left alone: those that
// were there before any code of this program ran (an emulator such as
// qemu-user runs threads of its own inside the process), and the few library
// threads that live for the process by design (listed below). Waiting for
// them would only add seconds to every program.

#include <dirent.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "ProgramCommand.h"

// The foreign libraries' own shutdown calls, referenced weakly: a test
// program that does not link the library gets null here and skips the call.
extern "C" {
int gst_is_initialized(void) __attribute__((weak));
void gst_deinit(void) __attribute__((weak));
void g_thread_pool_set_max_unused_threads(int maximum) __attribute__((weak));
}

namespace {

/// Threads named here live until the process ends, whatever we call.
// - "pool-spawner": GLib 2.76 and later make it with the first thread pool
//   (GStreamer's task pool) and keep it for the life of the process; no call
//   ends it, gst_deinit included.
const char* const permanentLibraryThreads[] = {"pool-spawner"};

/// A thread as the kernel knows it: its id and its start time (in clock
/// ticks since boot), so that an id used again later is not taken for it.
struct ThreadIdentity {
    long id;
    unsigned long long started;
};

/// The start time of thread `id` of this process; 0 when it cannot be read.
unsigned long long startTimeOf(const char* id) {
    char path[64];
    std::snprintf(path, sizeof path, "/proc/self/task/%s/stat", id);
    FILE* file = std::fopen(path, "r");
    if (file == nullptr) return 0;
    char text[1024];
    const std::size_t length = std::fread(text, 1, sizeof text - 1, file);
    std::fclose(file);
    text[length] = '\0';
    // The name in parentheses may hold spaces; the fields follow the last ')'.
    // starttime is field 22; the text after ')' begins at field 3.
    const char* rest = std::strrchr(text, ')');
    if (rest == nullptr) return 0;
    int field = 2;
    for (const char* at = rest + 1; *at != '\0'; ++at) {
        if (*at == ' ' && ++field == 22) return std::strtoull(at + 1, nullptr, 10);
    }
    return 0;
}

// Filled before any other initialiser of the program runs, so before any
// thread of ours exists. Plain data: nothing here may need construction.
constexpr int maximumEarlyThreads = 64;
ThreadIdentity earlyThreads[maximumEarlyThreads];
int earlyThreadCount = 0;

__attribute__((constructor(101))) void recordEarlyThreads() {
    DIR* tasks = opendir("/proc/self/task");
    if (tasks == nullptr) return;
    const long self = static_cast<long>(gettid());
    while (const dirent* entry = readdir(tasks)) {
        if (entry->d_name[0] == '.') continue;
        const long id = std::strtol(entry->d_name, nullptr, 10);
        if (id == self || earlyThreadCount == maximumEarlyThreads) continue;
        earlyThreads[earlyThreadCount++] = {id, startTimeOf(entry->d_name)};
    }
    closedir(tasks);
}

bool wasThereBeforeMain(long id, unsigned long long started) {
    for (int i = 0; i < earlyThreadCount; ++i) {
        if (earlyThreads[i].id == id && earlyThreads[i].started == started) return true;
    }
    return false;
}

bool livesForTheProcess(const std::string& name) {
    for (const char* permanent : permanentLibraryThreads) {
        if (name == permanent) return true;
    }
    return false;
}

/// Ends what the libraries keep running between tests. Everything the tests
/// made is gone by now; nothing of these libraries is used afterwards.
void stopLibraryThreads() {
    // GStreamer's system clock thread and its task pool end with it.
    if (gst_is_initialized != nullptr && gst_deinit != nullptr && gst_is_initialized()) gst_deinit();
    // GLib keeps threads of finished tasks (GStreamer's streaming threads)
    // idle for reuse; with no idle thread allowed, each is woken and ends.
    if (g_thread_pool_set_max_unused_threads != nullptr) g_thread_pool_set_max_unused_threads(0);
}

/// The threads of this process that must be gone by the end of main (all but
/// the calling one, the early ones and the permanent library ones), as
/// "name (id)".
std::vector<std::string> threadsToEnd() {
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
        if (livesForTheProcess(name)) continue;
        if (wasThereBeforeMain(std::stol(id), startTimeOf(id.c_str()))) continue;
        threads.push_back(name + " (" + id + ")");
    }
    closedir(tasks);
    return threads;
}

/// Waits for threads that were asked to stop, up to `limit`; the threads still
/// alive then.
std::vector<std::string> threadsLeftAfter(std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    std::vector<std::string> threads = threadsToEnd();
    while (!threads.empty() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        threads = threadsToEnd();
    }
    return threads;
}

} // namespace

int main(int argc, char** argv) {
    // A death test in the "threadsafe" style runs this program again by
    // exec of the first word of the command line GoogleTest was given. Under
    // an emulator that word has to be the emulator, with the program after
    // it; the emulator hands the program the words that follow.
    std::vector<std::string> words = velmora_test::ProgramCommand::emulatorWords();
    std::vector<char*> command;
    int commandCount = argc;
    char** commandWords = argv;
    if (!words.empty()) {
        const velmora_test::ProgramCommand emulated(argv[0]);
        words = emulated.command();
        for (std::string& word : words) command.push_back(word.data());
        for (int i = 1; i < argc; ++i) command.push_back(argv[i]);
        command.push_back(nullptr);
        commandCount = static_cast<int>(command.size()) - 1;
        commandWords = command.data();
    }
    testing::InitGoogleTest(&commandCount, commandWords);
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
