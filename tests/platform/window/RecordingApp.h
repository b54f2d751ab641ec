#pragma once
// An application that writes what the frame loop does to it into a journal
// that outlives it, and runs a test's own code in its callbacks.

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "ofAppRunner.h"
#include "PrivateXServer.h"
#include "ofExit.h"

namespace velmora_test {

/// What an application saw, kept by the test.
struct Journal {
    struct Key {
        bool pressed;
        int key;
    };
    struct Mouse {
        std::string what;
        int x;
        int y;
        int button;
    };
    /// Frame callbacks in order: "setup", "update 0", "draw 0", ..., "exit", "destroyed".
    std::vector<std::string> calls;
    std::vector<Key> keys;
    std::vector<Mouse> mouse;
    std::vector<std::string> messages;
    bool timedOut = false;
};

/// Journals every callback; `onUpdate` and `onDraw` run test code each frame.
/// Ends the run with status 99 after `limit`, so that a test never hangs: a
/// limit for a hung run only, long enough for an emulated machine, within
/// CTest's time-out of a test.
class RecordingApp : public ofBaseApp {
public:
    explicit RecordingApp(Journal& journal, std::chrono::milliseconds limit = std::chrono::milliseconds(60000))
        : journal(journal), deadline(std::chrono::steady_clock::now() + limit) {}
    ~RecordingApp() override { journal.calls.push_back("destroyed"); }

    std::function<void()> onSetup;
    std::function<void()> onUpdate;
    std::function<void()> onDraw;

    void setup() override {
        journal.calls.push_back("setup");
        if (onSetup) onSetup();
    }
    void update() override {
        journal.calls.push_back("update " + std::to_string(ofGetFrameNum()));
        if (std::chrono::steady_clock::now() > deadline) {
            journal.timedOut = true;
            ofExit(99);
        }
        if (onUpdate) onUpdate();
    }
    void draw() override {
        journal.calls.push_back("draw " + std::to_string(ofGetFrameNum()));
        if (onDraw) onDraw();
    }
    void exit() override { journal.calls.push_back("exit"); }

    // The int overloads are the ones journalled; the event overloads stay
    // visible, as the frame loop calls those, which pass to these.
    using ofBaseApp::keyPressed;
    using ofBaseApp::keyReleased;
    using ofBaseApp::mouseDragged;
    using ofBaseApp::mousePressed;
    using ofBaseApp::mouseReleased;
    void keyPressed(int key) override { journal.keys.push_back({true, key}); }
    void keyReleased(int key) override { journal.keys.push_back({false, key}); }
    void mousePressed(int x, int y, int button) override { journal.mouse.push_back({"pressed", x, y, button}); }
    void mouseDragged(int x, int y, int button) override { journal.mouse.push_back({"dragged", x, y, button}); }
    void mouseReleased(int x, int y, int button) override { journal.mouse.push_back({"released", x, y, button}); }
    void gotMessage(ofMessage message) override {
        journal.calls.push_back("message");
        journal.messages.push_back(message.message);
    }

private:
    Journal& journal;
    std::chrono::steady_clock::time_point deadline;
};

/// A window title no other test uses, for `xdotool search --name`.
inline std::string uniqueTitle() {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    return std::string("velmora-") + test->test_suite_name() + "-" + test->name() + "-" + std::to_string(getpid());
}

/// Opens the window with a unique title; false when there is no display.
inline bool openTestWindow() {
    ofSetWindowTitle(uniqueTitle());
    return ofTrySetupOpenGL(1024, 768, OF_WINDOW);
}

/// A test with a window of its own on the process's private X server.
class OwnWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        PrivateXServer& server = PrivateXServer::shared();
        if (!server.running()) FAIL() << "No X server for the test window: " << server.why();
        if (!openTestWindow()) FAIL() << "No OpenGL window could be opened on the private X server " << server.name();
    }
};

} // namespace velmora_test
