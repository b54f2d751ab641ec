#pragma once
// Runs the host program as a user starts it, for the tests of tests/app: a
// copy of the built program in a folder of the test's own, its data folder
// beside it, under the test's display, driven by xdotool.

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "FileContents.h"
#include "LogLines.h"
#include "ProgramCommand.h"
#include "../platform/window/PrivateXServer.h"

#ifndef VELMORA_APP_PATH
#error "VELMORA_APP_PATH is set by tests/app/CMakeLists.txt"
#endif

namespace velmora_test {

/// How a run of the program ended and what it printed.
struct ProgramRun {
    bool ended = false;   // within the time allowed
    int status = -1;      // the exit status, when it exited
    bool signalled = false;
    std::string out;
    std::string err;
};

/// The built program copied into `folder` (which then holds "velmora" and
/// the data folder beside it, as a user's copy would).
inline void installProgram(const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder / "data/sources/images");
    std::filesystem::create_directories(folder / "data/sources/videos");
    std::filesystem::copy_file(VELMORA_APP_PATH, folder / "velmora");
}

/// Starts the program in `folder`; after `settle` runs the xdotool commands
/// `keys` (with the program's window shown and focused) when given, again
/// every 5 s while it runs (a busy machine may still be mapping the window);
/// waits at most `limit` for the end, then stops it. The program runs on this
/// test process's own X server: on a shared one the keys could reach another
/// test's window (focus goes back to the window under the pointer whenever
/// the focused one closes), and an Escape there ends that test's program. The
/// window is found by the program's process id, not its title.
inline ProgramRun runProgram(const std::filesystem::path& folder, std::chrono::seconds settle,
                             const std::string& keys, std::chrono::seconds limit) {
    ProgramRun run;
    const PrivateXServer& server = PrivateXServer::shared();
    if (!server.running()) {
        run.err = "no X server of its own: " + server.why();
        return run;
    }
    const std::filesystem::path outFile = folder / "out.txt";
    const std::filesystem::path errFile = folder / "err.txt";
    const ProgramCommand program((folder / "velmora").string());
    const pid_t child = ::fork();
    if (child == 0) {
        ::chdir(folder.c_str());
        const int out = ::open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(out, 1);
        ::dup2(err, 2);
        // Mesa, GLib and GStreamer keep caches to the end by design; the
        // library's own leaks are the other tests' to find.
        ::setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
        ::execv(program.file(), program.argv());
        ::_exit(127);
    }
    if (child < 0) return run;
    const auto start = std::chrono::steady_clock::now();
    auto nextKeys = start + settle;
    int status = 0;
    while (std::chrono::steady_clock::now() - start < limit) {
        if (::waitpid(child, &status, WNOHANG) == child) {
            run.ended = true;
            break;
        }
        if (!keys.empty() && std::chrono::steady_clock::now() >= nextKeys) {
            const std::string command =
                "timeout 20 sh -c 'set -e; W=$(xdotool search --sync --onlyvisible --pid " + std::to_string(child) +
                " | head -n 1); "
                "xdotool windowfocus --sync \"$W\"; xdotool " + keys + "' >/dev/null 2>&1";
            (void)std::system(command.c_str());
            nextKeys = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (!run.ended) {
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
    }
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.signalled = WIFSIGNALED(status);
    run.out = readFile(outFile);
    run.err = readFile(errFile);
    std::filesystem::remove(outFile);
    std::filesystem::remove(errFile);
    return run;
}

/// The lines of `text` that begin with `prefix`.
inline std::vector<std::string> linesStartingWith(const std::string& text, const std::string& prefix) {
    std::vector<std::string> found;
    for (const std::string& line : linesOf(text)) {
        if (line.rfind(prefix, 0) == 0) found.push_back(line);
    }
    return found;
}

/// A project of two quads, one showing each picture.
inline std::string projectShowing(const std::string& first, const std::string& second) {
    std::string project = "<surfaces>\n";
    for (const std::string& name : {first, second}) {
        project += "<surface type=\"1\"><vertices>"
                   "<vertex><x>100</x><y>100</y></vertex><vertex><x>400</x><y>100</y></vertex>"
                   "<vertex><x>400</x><y>400</y></vertex><vertex><x>100</x><y>400</y></vertex>"
                   "</vertices><texCoords>"
                   "<texCoord><x>0</x><y>0</y></texCoord><texCoord><x>1</x><y>0</y></texCoord>"
                   "<texCoord><x>1</x><y>1</y></texCoord><texCoord><x>0</x><y>1</y></texCoord>"
                   "</texCoords><source><source-type>image</source-type><source-name>" +
                   name + "</source-name></source></surface>\n";
    }
    return project + "</surfaces>\n";
}

} // namespace velmora_test
