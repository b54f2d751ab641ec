#pragma once
// Types and clicks into the test window with xdotool, from a thread of its
// own while the frame loop runs.

#include <atomic>
#include <cstdlib>
#include <string>
#include <thread>

namespace velmora_test {

/// Runs `commands` (shell, with $WINDOW set to the id of the window titled
/// `title`, focused and with the pointer over it) once start() is called;
/// joins on destruction. Its time-outs (30 s for the window to show, 50 s in
/// all) only end a hung script: an emulated program may take seconds to map
/// its window, and the run itself ends at the application's own limit.
class XdotoolScript {
public:
    XdotoolScript(const std::string& title, const std::string& commands)
        : script("set -e; WINDOW=$(timeout 30 xdotool search --sync --name '^" + title +
                 "$' | head -n 1); xdotool windowfocus --sync \"$WINDOW\"; "
                 "xdotool mousemove --window \"$WINDOW\" 512 384; " +
                 commands) {}
    ~XdotoolScript() {
        if (worker.joinable()) worker.join();
    }

    XdotoolScript(const XdotoolScript&) = delete;
    XdotoolScript& operator=(const XdotoolScript&) = delete;

    /// Starts the script (once); the frame loop must be running to receive it.
    void start() {
        if (worker.joinable()) return;
        worker = std::thread([this] {
            const std::string command = "timeout 50 sh -c '" + escaped(script) + "' >/dev/null 2>&1";
            status = std::system(command.c_str());
            done = true;
        });
    }
    /// Whether the script has finished.
    bool finished() const { return done; }
    /// Waits for the script to end (the window may close before its last
    /// key has gone out) and gives its exit status as std::system gave it (0
    /// when all went well; -1 when it was never started).
    int result() {
        if (worker.joinable()) worker.join();
        return status;
    }

private:
    static std::string escaped(const std::string& text) {
        std::string out;
        for (char c : text) {
            if (c == '\'') {
                out += "'\\''";
            } else {
                out += c;
            }
        }
        return out;
    }

    std::string script;
    std::thread worker;
    std::atomic<bool> done{false};
    std::atomic<int> status{-1};
};

} // namespace velmora_test
