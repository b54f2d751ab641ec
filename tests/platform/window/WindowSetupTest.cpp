// Which window system the window opens on, as named by the environment, and
// that a start says nothing beyond our own lines.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include "PrivateXServer.h"
#include "ofAppRunner.h"
#include "ofBaseApp.h"
#include "ofExit.h"

namespace {

/// Sets environment variables (null unsets) for its lifetime and puts back
/// what was there.
class ScopedEnvironment {
public:
    ScopedEnvironment() = default;
    ~ScopedEnvironment() {
        for (const auto& [name, value] : saved) {
            if (value.first) {
                setenv(name.c_str(), value.second.c_str(), 1);
            } else {
                unsetenv(name.c_str());
            }
        }
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

    void set(const std::string& name, const char* value) {
        if (saved.count(name) == 0) {
            const char* previous = std::getenv(name.c_str());
            saved[name] = {previous != nullptr, previous ? previous : ""};
        }
        if (value) {
            setenv(name.c_str(), value, 1);
        } else {
            unsetenv(name.c_str());
        }
    }

private:
    std::map<std::string, std::pair<bool, std::string>> saved;
};

/// Ends its run before the first frame: ofRunApp then closes the window.
class EndAtSetup : public ofBaseApp {
public:
    void setup() override { ofExit(0); }
};

void closeWindow() { ofRunApp(new EndAtSetup); }

/// Whether this GLFW can connect to a Wayland compositor (GLFW 3.3 has no
/// choice of platform; Debian builds it for X11).
bool glfwHasWayland() {
#ifdef GLFW_PLATFORM
    return glfwPlatformSupported(GLFW_PLATFORM_WAYLAND) == GLFW_TRUE;
#else
    return false;
#endif
}

struct EnvironmentRow {
    const char* name;
    /// WAYLAND_DISPLAY, or null for unset.
    const char* waylandDisplay;
    /// Whether XDG_RUNTIME_DIR names a private folder (else it is unset).
    bool runtimeFolder;
    /// Whether the window opens: on X11 when no compositor is named, and
    /// when one is but this GLFW cannot speak Wayland.
    bool opensWithoutWayland;
    bool opensWithWayland;
};

TEST(WindowSetup, WindowSystemIsTheOneTheEnvironmentNames) {
    velmora_test::PrivateXServer& server = velmora_test::PrivateXServer::shared();
    ASSERT_TRUE(server.running()) << "No X server for the test window: " << server.why();
    char runtime[] = "/tmp/velmora-runtime-XXXXXX";
    ASSERT_NE(mkdtemp(runtime), nullptr);
    chmod(runtime, 0700);

    const EnvironmentRow rows[] = {
        // GLFW 3.4 left to choose tries Wayland first, and libwayland says
        // "XDG_RUNTIME_DIR is invalid or not set" before X11 is tried.
        {"only an X display, no runtime folder", nullptr, false, true, true},
        {"only an X display, a runtime folder", nullptr, true, true, true},
        {"an empty compositor name", "", true, true, true},
        // Named, so tried, and not there: the one error line says so.
        {"a compositor named that does not run", "velmora-no-compositor", true, true, false},
    };
    for (const EnvironmentRow& row : rows) {
        SCOPED_TRACE(row.name);
        ScopedEnvironment environment;
        environment.set("DISPLAY", server.name().c_str());
        environment.set("WAYLAND_DISPLAY", row.waylandDisplay);
        environment.set("XDG_RUNTIME_DIR", row.runtimeFolder ? runtime : nullptr);
        environment.set("XDG_SESSION_TYPE", nullptr);

        ::testing::internal::CaptureStderr();
        const bool opened = ofTrySetupOpenGL(1024, 768, OF_WINDOW);
        const std::string log = ::testing::internal::GetCapturedStderr();
        const bool expected = glfwHasWayland() ? row.opensWithWayland : row.opensWithoutWayland;
        EXPECT_EQ(opened, expected) << log;
        if (opened) {
            EXPECT_EQ(log, "") << "a start on X11 prints nothing";
            closeWindow();
        } else {
            EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << "one line: " << log;
            EXPECT_NE(log.find("Wayland"), std::string::npos) << "names the window system: " << log;
        }
    }
    rmdir(runtime);
}

} // namespace
