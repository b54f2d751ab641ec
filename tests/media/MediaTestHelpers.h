#pragma once
// Helpers shared by the watcher and media server tests: plain files, folder
// contents, output captured at the descriptor, and exact-line patterns for
// death tests.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace media_test {

namespace fs = std::filesystem;

/// Writes `content` to `path` (folders made as needed); returns the path.
inline std::string writeFile(const std::string& path, const std::string& content) {
    std::error_code ignored;
    fs::create_directories(fs::path(path).parent_path(), ignored);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
    return path;
}

/// The whole file, or empty when it cannot be read.
inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

/// Every entry of `folder` (hidden ones too), sorted by name; empty when the
/// folder is missing.
inline std::vector<std::string> entriesOf(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        names.push_back(it->path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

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

/// The lines of `text`, without their line feeds.
inline std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::stringstream stream(text);
    for (std::string line; std::getline(stream, line);) lines.push_back(line);
    return lines;
}

/// How many lines of `text` equal `line` exactly.
inline int countLines(const std::string& text, const std::string& line) {
    const std::vector<std::string> lines = linesOf(text);
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
}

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
