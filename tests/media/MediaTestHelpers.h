#pragma once
// Helpers shared by the watcher and media server tests: output captured at
// the descriptor from any thread, waiting for another thread, and exact-line
// patterns for death tests; with the file and log-line helpers of tests/support.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

#include "FileContents.h"
#include "LogLines.h"

namespace media_test {

namespace fs = std::filesystem;

using velmora_test::countLines;
using velmora_test::entriesOf;
using velmora_test::linesOf;
using velmora_test::readFile;
using velmora_test::writeFile;

/// Waits until `done` holds, at most `limit`; returns whether it held.
inline bool waitFor(const std::function<bool()>& done,
                    std::chrono::milliseconds limit = std::chrono::milliseconds(5000)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

/// Sends what is written to standard output (1) or standard error (2), from
/// any thread, to a temporary file while the object lives. `text` reads what
/// has arrived so far, so a test can wait for a line from another thread.
class OutputCapture {
public:
    explicit OutputCapture(int descriptor) : descriptor(descriptor) {
        char pattern[] = "/tmp/velmora-capture-XXXXXX";
        const int file = ::mkstemp(pattern);
        if (file < 0) return;
        fileName = pattern;
        std::fflush(descriptor == 1 ? stdout : stderr);
        saved = ::dup(descriptor);
        ::dup2(file, descriptor);
        ::close(file);
    }
    ~OutputCapture() { restore(); }
    OutputCapture(const OutputCapture&) = delete;
    OutputCapture& operator=(const OutputCapture&) = delete;

    /// Everything captured so far.
    std::string text() const {
        std::fflush(descriptor == 1 ? stdout : stderr);
        return readFile(fileName);
    }
    /// Stops capturing; `text` still reads what was captured.
    void restore() {
        if (saved < 0) return;
        std::fflush(descriptor == 1 ? stdout : stderr);
        ::dup2(saved, descriptor);
        ::close(saved);
        saved = -1;
    }
    /// Stops capturing and returns everything captured.
    std::string finish() {
        restore();
        const std::string captured = readFile(fileName);
        std::remove(fileName.c_str());
        fileName.clear();
        return captured;
    }

private:
    int descriptor;
    int saved = -1;
    std::string fileName;
};

/// A death-test pattern (POSIX extended) that matches `line` as a whole line.
inline std::string exactLine(const std::string& line) {
    std::string escaped;
    for (char c : line) {
        if (std::string(".[]()*+?{}|^$\\").find(c) != std::string::npos) escaped += '\\';
        escaped += c;
    }
    return "(^|\n)" + escaped + "(\n|$)";
}

} // namespace media_test
