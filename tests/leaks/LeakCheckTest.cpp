// The sanitizer build's leak check reports a leak of memory our code owns,
// also when a library allocated it for us: each run of the canary program
// that leaks one such block fails with a report of it, and the run that
// frees everything, having used the same libraries, passes.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct CanaryRun {
    int exitCode = -1;
    std::string output;
};

// Runs the canary with `leak`, its standard output and error together.
CanaryRun runCanary(const std::string& leak) {
    CanaryRun run;
    const std::string command = std::string("'") + LEAK_CANARY + "' " + leak + " 2>&1";
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return run;
    char chunk[4096];
    std::size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, pipe)) > 0) run.output.append(chunk, got);
    const int status = ::pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return run;
}

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The bytes the report's closing line says were leaked; -1 without one.
long leakedBytes(const std::string& output) {
    const std::string summary = "SUMMARY: AddressSanitizer: ";
    const std::size_t at = output.find(summary);
    if (at == std::string::npos) return -1;
    return std::strtol(output.c_str() + at + summary.size(), nullptr, 10);
}

TEST(LeakCheck, EveryLeakOfOursFailsItsRunWithAReport) {
    struct Row {
        const char* leak;
        long leastBytes; // what the leaked block holds at least
    };
    const std::vector<Row> rows = {
        // "a string our code forgot to free" and its terminating zero.
        {"glib-string", 33},
        // The frame's 64 x 48 RGBA pixels, with the sample and buffer.
        {"video-frame", 64 * 48 * 4},
        // The bitmap's pixels and the ofPixels block, 64 x 48 RGBA each.
        {"pixel-block", 2 * 64 * 48 * 4},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.leak);
        const CanaryRun run = runCanary(row.leak);
        EXPECT_NE(run.exitCode, 0) << run.output;
        EXPECT_TRUE(contains(run.output, "ERROR: LeakSanitizer: detected memory leaks")) << run.output;
        EXPECT_GE(leakedBytes(run.output), row.leastBytes) << run.output;
    }
}

TEST(LeakCheck, ARunThatFreesWhatItUsedPasses) {
    // The same libraries, started, used and stopped: what they keep for
    // themselves is no report.
    const CanaryRun run = runCanary("none");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(contains(run.output, "canary done")) << run.output;
    EXPECT_FALSE(contains(run.output, "LeakSanitizer")) << run.output;
}

} // namespace
