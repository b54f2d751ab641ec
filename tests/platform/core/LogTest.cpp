/*
 * Checks the exact text that log statements put on standard output and standard error, by
 * redirecting both streams, running the statements and comparing what arrived. A table drives the
 * cases of format, stream and threshold; the other tests cover level names, concurrent writers and
 * logging around the end of the process. The threshold is state of the whole process, so the
 * fixture puts it back to notice after each test. Tests that end a process run their statements in
 * a child and match the child's standard error.
 */
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "ofLog.h"

namespace {

// Keeps the two streams apart, so a line with the right text on the wrong stream still fails a
// comparison.
struct Captured {
    std::string out;
    std::string err;
};

// Redirects both streams while `emit` runs. googletest allows one active capture per stream, so
// calls can't be nested, and `emit` must join any thread it starts, or that thread's late output
// would be missed.
Captured capture(const std::function<void()>& emit) {
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    emit();
    Captured result;
    result.err = testing::internal::GetCapturedStderr();
    result.out = testing::internal::GetCapturedStdout();
    return result;
}

class CoreLog : public testing::Test {
protected:
    // The threshold outlives the fixture object: without this reset, a test that ended on
    // OF_LOG_SILENT would mute the tests after it.
    void TearDown() override { ofSetLogLevel(OF_LOG_NOTICE); }
};

TEST_F(CoreLog, LinesHaveTheirFormatStreamAndThreshold) {
    struct Row {
        const char* name;
        ofLogLevel threshold;
        std::function<void()> emit;
        std::string out;
        std::string err;
    };
    // Each row sets its own threshold, so rows don't depend on their order. Two empty texts mean
    // that the line must be dropped entirely. The comparison includes the closing line feed, which
    // is added even if the message already ends in one: "...removal: 0\n" is expected as
    // "...removal: 0\n\n".
    const std::vector<Row> rows = {
        {"notice with module", OF_LOG_NOTICE, [] { ofLogNotice("MediaServer") << "Loaded " << 3 << " images"; },
         "[notice ] MediaServer: Loaded 3 images\n", ""},
        {"notice without module", OF_LOG_NOTICE, [] { ofLogNotice() << "plain"; }, "[notice ] plain\n", ""},
        {"empty module is left out", OF_LOG_NOTICE, [] { ofLogNotice("") << "no module"; },
         "[notice ] no module\n", ""},
        {"module and message arguments", OF_LOG_NOTICE, [] { ofLogWarning("Mod", "given whole"); },
         "[warning] Mod: given whole\n", ""},
        {"warning goes to standard output", OF_LOG_NOTICE,
         [] { ofLogWarning("SurfaceManager::selectSurface") << "Can not select surface. No active preset."; },
         "[warning] SurfaceManager::selectSurface: Can not select surface. No active preset.\n", ""},
        {"error goes to standard error", OF_LOG_NOTICE, [] { ofLogError("Application") << "broken"; }, "",
         "[ error ] Application: broken\n"},
        {"fatal goes to standard error", OF_LOG_NOTICE, [] { ofLogFatalError("SourceTypeHelper") << "Invalid source type: " << 4; },
         "", "[ fatal ] SourceTypeHelper: Invalid source type: 4\n"},
        {"fatal without module", OF_LOG_NOTICE, [] { ofLogFatalError() << "x"; }, "", "[ fatal ] x\n"},
        {"verbose hidden at the default threshold", OF_LOG_NOTICE,
         [] { ofLogVerbose("DirectoryWatcher") << "Directory changed"; }, "", ""},
        {"verbose shown at verbose threshold", OF_LOG_VERBOSE,
         [] { ofLogVerbose("DirectoryWatcher") << "Directory changed"; },
         "[verbose] DirectoryWatcher: Directory changed\n", ""},
        {"warning hidden at error threshold", OF_LOG_ERROR, [] { ofLogWarning("M") << "hidden"; }, "", ""},
        {"error shown at error threshold", OF_LOG_ERROR, [] { ofLogError("M") << "shown"; }, "",
         "[ error ] M: shown\n"},
        {"silent hides even fatal", OF_LOG_SILENT, [] { ofLogFatalError("M") << "hidden"; }, "", ""},
        {"line feed inside the message stays", OF_LOG_NOTICE,
         [] { ofLogNotice("MediaServer") << "Source count AFTER image removal: " << 0 << "\n"; },
         "[notice ] MediaServer: Source count AFTER image removal: 0\n\n", ""},
        {"line feed in the middle", OF_LOG_NOTICE, [] { ofLogNotice("M") << "one\ntwo"; }, "[notice ] M: one\ntwo\n", ""},
        {"base class with level", OF_LOG_ERROR, [] { ofLog(OF_LOG_ERROR) << "via ofLog"; }, "", "[ error ] via ofLog\n"},
        {"base class with level and message", OF_LOG_NOTICE, [] { ofLog(OF_LOG_WARNING, "whole"); }, "[warning] whole\n", ""},
        {"default base class is notice", OF_LOG_NOTICE, [] { ofLog() << 1.5 << ' ' << true; }, "[notice ] 1.5 1\n", ""},
        {"manipulators", OF_LOG_NOTICE, [] { ofLogNotice("M") << std::hex << 255; }, "[notice ] M: ff\n", ""},
    };
    for (const Row& row : rows) {
        // Adds the row's name to a failure, as the expectations below sit on the same source lines
        // for every row.
        SCOPED_TRACE(row.name);
        ofSetLogLevel(row.threshold);
        const Captured captured = capture(row.emit);
        EXPECT_EQ(captured.out, row.out);
        EXPECT_EQ(captured.err, row.err);
    }
}

// With its padding each name is seven characters long, which keeps the text after the bracket
// aligned: "notice " is filled on the right, " error " on both sides.
TEST_F(CoreLog, LevelNamesAreFiveCharactersWide) {
    EXPECT_STREQ(ofGetLogLevelName(OF_LOG_VERBOSE), "verbose");
    EXPECT_STREQ(ofGetLogLevelName(OF_LOG_NOTICE), "notice ");
    EXPECT_STREQ(ofGetLogLevelName(OF_LOG_WARNING), "warning");
    EXPECT_STREQ(ofGetLogLevelName(OF_LOG_ERROR), " error ");
    EXPECT_STREQ(ofGetLogLevelName(OF_LOG_FATAL_ERROR), " fatal ");
    EXPECT_EQ(ofGetLogLevel(), OF_LOG_NOTICE) << "the default threshold is notice";
}

// Each captured line is parsed, then rebuilt from its own numbers and compared whole, so a line
// broken up by another thread fails either the parse or the comparison.
TEST_F(CoreLog, LinesFromSeveralThreadsNeverInterleave) {
    const int threads = 8;
    // A const int with a constant initialiser can be read in the inner lambda without a capture; a
    // value computed at run time would have to be captured.
    const int linesPerThread = 200;
    const std::string payload(300, 'x');
    const Captured captured = capture([&] {
        std::vector<std::thread> workers;
        for (int t = 0; t < threads; ++t) {
            // `t` is copied because the loop goes on changing it while the workers run. `payload`
            // can be a reference, since it outlives the join below.
            workers.emplace_back([t, &payload] {
                for (int i = 0; i < linesPerThread; ++i) {
                    ofLogNotice("T" + std::to_string(t)) << "line " << i << ' ' << payload;
                }
            });
        }
        // Joining inside the captured function completes the output before the capture ends.
        for (std::thread& worker : workers) worker.join();
    });

    // The next number due from each thread. Threads may take turns in any order, but the lines of
    // one thread must count 0, 1, 2 and so on.
    std::vector<int> nextLine(threads, 0);
    std::istringstream lines(captured.out);
    std::string line;
    int count = 0;
    while (std::getline(lines, line)) {
        ++count;
        int t = -1;
        int i = -1;
        char rest[8] = {};
        ASSERT_EQ(std::sscanf(line.c_str(), "[notice ] T%d: line %d %1s", &t, &i, rest), 3) << line;
        // Both bounds must hold before `t` is used as an index, hence assertions that leave the
        // test.
        ASSERT_GE(t, 0);
        ASSERT_LT(t, threads);
        EXPECT_EQ(i, nextLine[t]) << "lines of one thread keep their order";
        nextLine[t] = i + 1;
        const std::string expected =
            "[notice ] T" + std::to_string(t) + ": line " + std::to_string(i) + " " + payload;
        ASSERT_EQ(line, expected);
    }
    // Missing lines at the end of a thread leave no gap in the numbering; the total of 8 * 200 =
    // 1600 reveals them.
    EXPECT_EQ(count, threads * linesPerThread);
}

TEST_F(CoreLog, FatalLineDoesNotEndTheProcess) {
    // The child logs a fatal line and then ends with a status of its own: had
    // the fatal line ended the process, the status would differ.
    EXPECT_EXIT(
        {
            ofLogFatalError("MediaServer") << "Can not load media of unknown type: " << 0;
            std::exit(7);
        },
        testing::ExitedWithCode(7), "\\[ fatal \\] MediaServer: Can not load media of unknown type: 0\n");
}

struct LogsWhenDestroyed {
    ~LogsWhenDestroyed() { ofLogError("static") << "destructor still logging"; }
};

void logFromAtExit() { ofLogError("atexit") << "handler still logging"; }

// std::exit runs handlers and static destructors in reverse order of registration. The static
// object is complete before logFromAtExit is registered, so the handler's line comes first and the
// destructor's second; swapping the two steps would swap the expected lines.
TEST_F(CoreLog, LoggingWorksWhileExitRuns) {
    EXPECT_EXIT(
        {
            static LogsWhenDestroyed logsWhenDestroyed;
            (void)logsWhenDestroyed;
            std::atexit(logFromAtExit);
            std::exit(0);
        },
        testing::ExitedWithCode(0),
        "\\[ error \\] atexit: handler still logging\n\\[ error \\] static: destructor still logging\n");
}

} // namespace
