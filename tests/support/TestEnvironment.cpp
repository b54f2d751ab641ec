// The environment of every test program, built in so that it holds however the
// program is started (through CTest or by hand): sanitizer options, what the
// leak check leaves to the libraries, and the software renderer's settings.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include <unistd.h>

namespace {

// Set before main, so before any GL context exists. Values already in the
// environment win.
// - MESA_GL_VERSION_OVERRIDE=2.1 makes the context report OpenGL 2.1, so
//   that version checks and GLEW's version flags see what a show machine's
//   GL offers. It does not take newer calls away: functions that Mesa offers
//   through extensions (glGenVertexArrays, glGenerateMipmap) still work, so a
//   use of them is caught by review and the other machines, not here.
// - LP_NUM_THREADS=0 lets llvmpipe render on the calling thread: its worker
//   threads, one per core, would otherwise multiply under parallel test runs,
//   and LeakSanitizer's exit-time scan can fault on them while they wind down.
// - MESA_SHADER_CACHE_DISABLE=true keeps Mesa from starting the thread that
//   writes its shader cache to disk. Mesa ends that thread only in an atexit
//   handler, just before LeakSanitizer's scan, which can fault on it likewise
//   (see TestMain.cpp); tests gain nothing from the cache anyway.
const bool environmentSet = [] {
    setenv("MESA_GL_VERSION_OVERRIDE", "2.1", 0);
    setenv("LP_NUM_THREADS", "0", 0);
    setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
    return true;
}();

} // namespace

extern "C" {

// intercept_tls_get_addr=0: LeakSanitizer otherwise records every dynamic TLS
// block that __tls_get_addr hands out and scans them all at exit. For the
// modules the software renderer loads, such a record can hold a range that is
// no memory at all (seen: "DTLS 15 at 0x1364-0x1800002466"), and the scan then
// faults reading it ("Tracer caught signal 11") after every test has passed.
// Our own code is linked statically: its thread-locals are static TLS, which
// is still scanned. Dynamic TLS belongs to libraries loaded at run time (Mesa);
// a block held only from there would be reported as a leak, and none is.
__attribute__((visibility("default"), used)) const char* __asan_default_options() {
    return "detect_leaks=1:halt_on_error=1:abort_on_error=0:strict_string_checks=1:intercept_tls_get_addr=0";
}

__attribute__((visibility("default"), used)) const char* __ubsan_default_options() {
    return "print_stacktrace=1:halt_on_error=1";
}

// No library is exempted by name. LeakSanitizer drops a report when any frame
// of its allocation stack matches a suppression, and the libraries are built
// without frame pointers, so the stacks it records stop at their first frame
// (malloc, g_malloc): a suppression of a library matches every block that
// library allocated for us too, a g_strdup or a decoded frame leaked by our
// code included. Only one leak of the libraries' own remains once their
// threads are stopped (TestMain.cpp): GLib's first table of quarks, made
// while the library starts and dropped, by design, when the table grows. So
// instead of a suppression, the blocks the libraries allocate while they
// start, before any code of this program runs, are kept reachable below;
// every block allocated later is checked.
//
// One library is named all the same: Mesa's GLX driver (libGLX_mesa). Newer
// Mesa (Debian 13's) keeps each context's state, hundreds of blocks, reachable
// only from its dynamic thread-locals, which the scan leaves out (above), so
// every program that made a window would report them. Nothing that driver
// allocates is ever ours to free: GL hands us names, never memory. A block
// our code allocates through GLib, GStreamer or FreeImage is still checked,
// as the canaries in tests/leaks show.
__attribute__((visibility("default"), used)) const char* __lsan_default_suppressions() {
    return "leak:libGLX_mesa.so\n";
}

} // extern "C"

#if defined(__SANITIZE_ADDRESS__)

namespace {

// The blocks malloc handed out before this program's first constructor: the
// libraries' start-up allocations. `startupBlocks` is scanned by the leak
// check like any global, so what it points to is never reported; a block
// freed later is taken out, so that its memory, reused by our code, is
// checked again. The keys are stored inverted, so that LeakSanitizer does
// not take them for pointers, and sorted once the program's own code starts.
constexpr std::size_t mostStartupBlocks = 16384;
std::atomic<const volatile void*> startupBlocks[mostStartupBlocks];
std::uintptr_t startupKeys[mostStartupBlocks];
std::size_t startupCount = 0;
std::atomic<bool> ownCodeStarted{false};

std::uintptr_t keyOf(const volatile void* block) { return ~reinterpret_cast<std::uintptr_t>(block); }

// GLib keeps small blocks (GStreamer's buffers, samples, events) in slabs of
// its own unless G_SLICE=always-malloc: a block leaked there is a slot in a
// slab that is still in use, and no leak check can see it. GLib reads the
// variable when it starts, before any code of ours, so a program started
// without it starts itself again with it.
void startAgainWithGlibBlocksFromMalloc(char** argv) {
    if (std::getenv("G_SLICE") != nullptr || argv == nullptr) return;
    if (setenv("G_SLICE", "always-malloc", 0) != 0) return;
    ::execv("/proc/self/exe", argv);
    // Should the program not start again, it runs on with the slabs.
}

// Runs before every other constructor of the program (the libraries' ran
// before it): from here on nothing more is kept. glibc hands ELF
// constructors the program's arguments.
__attribute__((constructor(101))) void startOwnCode(int, char** argv, char**) {
    startAgainWithGlibBlocksFromMalloc(argv);
    // Insertion sort by key, keeping each block beside its key; the list is
    // short (hundreds) and this runs once.
    for (std::size_t i = 1; i < startupCount; ++i) {
        const std::uintptr_t key = startupKeys[i];
        const volatile void* block = startupBlocks[i].load(std::memory_order_relaxed);
        std::size_t j = i;
        for (; j > 0 && startupKeys[j - 1] > key; --j) {
            startupKeys[j] = startupKeys[j - 1];
            startupBlocks[j].store(startupBlocks[j - 1].load(std::memory_order_relaxed), std::memory_order_relaxed);
        }
        startupKeys[j] = key;
        startupBlocks[j].store(block, std::memory_order_relaxed);
    }
    ownCodeStarted.store(true, std::memory_order_release);
}

} // namespace

extern "C" {

// Called by the sanitizer runtime for every malloc, from the process's start.
__attribute__((visibility("default"), used)) void __sanitizer_malloc_hook(const volatile void* block,
                                                                           std::size_t) {
    if (ownCodeStarted.load(std::memory_order_acquire) || startupCount == mostStartupBlocks) return;
    startupKeys[startupCount] = keyOf(block);
    startupBlocks[startupCount].store(block, std::memory_order_relaxed);
    ++startupCount;
}

// Called for every free: a start-up block that is freed is no longer kept.
__attribute__((visibility("default"), used)) void __sanitizer_free_hook(const volatile void* block) {
    const std::uintptr_t key = keyOf(block);
    if (!ownCodeStarted.load(std::memory_order_acquire)) {
        // Still starting, one thread: the list is in allocation order.
        for (std::size_t i = startupCount; i-- > 0;) {
            if (startupKeys[i] == key && startupBlocks[i].load(std::memory_order_relaxed) != nullptr) {
                startupBlocks[i].store(nullptr, std::memory_order_relaxed);
                return;
            }
        }
        return;
    }
    std::size_t low = 0;
    std::size_t high = startupCount;
    while (low < high) {
        const std::size_t middle = low + (high - low) / 2;
        if (startupKeys[middle] < key) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    // Equal keys (a block freed and handed out again while starting) sit
    // side by side; the one still kept is the live one.
    for (; low < startupCount && startupKeys[low] == key; ++low) {
        if (startupBlocks[low].load(std::memory_order_relaxed) != nullptr) {
            startupBlocks[low].store(nullptr, std::memory_order_relaxed);
            return;
        }
    }
}

} // extern "C"

#endif
