#pragma once
// A private Xvfb server for the window tests. The pointer and the keyboard
// focus of a shared server belong to whichever test window is on top, and
// timing there depends on every other test's drawing, so each test process
// gets a server of its own. It never resets, so a window can be closed and
// opened again (a server that resets when its last client leaves refuses
// connections for a moment), and it dies with the process.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace velmora_test {

/// An Xvfb server on a free display, with DISPLAY pointing at it for this
/// process and the commands it runs.
class PrivateXServer {
public:
    /// The process's server, started on first use and stopped when the
    /// process ends (the window system connection may outlive any test).
    static PrivateXServer& shared() {
        static PrivateXServer* server = new PrivateXServer;
        return *server;
    }

    /// Whether the server runs; otherwise `why` says what went wrong.
    bool running() const { return !display.empty(); }
    const std::string& why() const { return failure; }
    /// The display name, such as ":12".
    const std::string& name() const { return display; }

private:
    PrivateXServer() {
        int fds[2];
        if (pipe(fds) != 0) {
            failure = "pipe failed";
            return;
        }
        const std::string displayFd = std::to_string(fds[1]);
        const pid_t pid = fork();
        if (pid == 0) {
            // The server goes when the test process goes, however it ends.
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            const int null = open("/dev/null", O_RDWR);
            dup2(null, 0);
            dup2(null, 1);
            dup2(null, 2);
            close(fds[0]);
            execlp("Xvfb", "Xvfb", "-displayfd", displayFd.c_str(), "-screen", "0", "1024x768x24", "-nolisten",
                   "tcp", "-noreset", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        if (pid < 0) {
            close(fds[0]);
            failure = "fork failed";
            return;
        }
        // The server writes its display number once it accepts clients.
        std::string number;
        pollfd readable{fds[0], POLLIN, 0};
        char c = 0;
        while (poll(&readable, 1, 10000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        if (number.empty()) {
            failure = "Xvfb did not start within 10 s (is the xvfb package installed?)";
            return;
        }
        display = ":" + number;
        setenv("DISPLAY", display.c_str(), 1);
        // A named compositor would take the test windows from this server.
        unsetenv("WAYLAND_DISPLAY");
    }

    std::string display;
    std::string failure;
};

} // namespace velmora_test
