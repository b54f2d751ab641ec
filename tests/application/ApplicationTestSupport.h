#pragma once
// What the application, key binding, mode and facade tests share: a mode that
// records what reaches it, a data folder of their own with no boot or USB
// media, log capture and key and mouse records.

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ofKeyEventArgs.h"
#include "ofMouseEventArgs.h"
#include "ofTime.h"

#include "GlTestWindow.h"
#include "TestMedia.h"
#include "application/Application.h"
#include "application/ApplicationBaseMode.h"

namespace velmora_test {

/// A mode that keeps every call the application makes on it.
class SpyMode : public ofx::velmora::ApplicationBaseMode {
public:
    void update(ofx::velmora::Application*) override { ++updates; }
    void draw(ofx::velmora::Application*) override { ++draws; }
    void onKeyPressed(ofx::velmora::Application*, ofKeyEventArgs& args) override { keys.push_back(args.key); }
    void onMousePressed(ofx::velmora::Application*, ofMouseEventArgs& args) override { presses.push_back(args); }
    void onMouseReleased(ofx::velmora::Application*, ofMouseEventArgs& args) override { releases.push_back(args); }
    void onMouseDragged(ofx::velmora::Application*, ofMouseEventArgs& args) override { drags.push_back(args); }
    void onJointPressed(ofx::velmora::Application*, ofx::velmora::GuiJointEvent& event) override {
        joints.push_back(event);
    }
    void onSurfacePressed(ofx::velmora::Application*, ofx::velmora::GuiSurfaceEvent& event) override {
        surfaces.push_back(event);
    }
    void onBackgroundPressed(ofx::velmora::Application*, ofx::velmora::GuiBackgroundEvent& event) override {
        backgrounds.push_back(event);
    }
    void onGuiEvent(ofx::velmora::Application*, ofx::velmora::GuiEvent& event) override {
        guiEvents.push_back(event);
    }

    int updates = 0;
    int draws = 0;
    std::vector<int> keys;
    std::vector<ofMouseEventArgs> presses;
    std::vector<ofMouseEventArgs> releases;
    std::vector<ofMouseEventArgs> drags;
    std::vector<ofx::velmora::GuiJointEvent> joints;
    std::vector<ofx::velmora::GuiSurfaceEvent> surfaces;
    std::vector<ofx::velmora::GuiBackgroundEvent> backgrounds;
    std::vector<ofx::velmora::GuiEvent> guiEvents;
};

/// Boot and USB folders inside `data` that do not exist, so that no media
/// from the machine are copied in.
inline ofx::velmora::MediaServer::ExternalFolders noExternalMedia(const TemporaryDataFolder& data) {
    ofx::velmora::MediaServer::ExternalFolders folders;
    folders.boot = data.path() + "no-boot/";
    folders.usb0 = data.path() + "no-usb0/";
    folders.usb1 = data.path() + "no-usb1/";
    folders.usb2 = data.path() + "no-usb2/";
    folders.usb3 = data.path() + "no-usb3/";
    return folders;
}

inline ofKeyEventArgs keyRecord(int key) {
    ofKeyEventArgs args;
    args.key = key;
    return args;
}

/// Presses (and, with `release`, releases) each key of `keys` in turn.
inline void typeKeys(ofx::velmora::Application& app, const std::vector<int>& keys) {
    for (int key : keys) {
        ofKeyEventArgs args = keyRecord(key);
        app.onKeyPressed(args);
    }
}

inline void typeText(ofx::velmora::Application& app, const std::string& text) {
    std::vector<int> keys(text.begin(), text.end());
    typeKeys(app, keys);
}

inline int countOf(const std::string& text, const std::string& needle) {
    int count = 0;
    for (std::string::size_type at = text.find(needle); at != std::string::npos;
         at = text.find(needle, at + needle.size())) {
        ++count;
    }
    return count;
}

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

/// Whether any pixel of the rectangle (window pixels, inclusive) is not black.
inline bool anyLit(int x0, int y0, int x1, int y1) {
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            const glm::u8vec4 p = readPixel(x, y);
            if (p.r > 8 || p.g > 8 || p.b > 8) return true;
        }
    }
    return false;
}

/// The line the log prints for a notice under `module`.
inline std::string notice(const std::string& module, const std::string& message) {
    return "[notice ] " + module + ": " + message;
}

/// A GL window, a data folder of the test's own and an application built in
/// it (not set up). Clears the time override afterwards.
class ApplicationInWindow : public GlWindowTest {
protected:
    void SetUp() override {
        GlWindowTest::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(data.ok());
        // The autosave clock starts at 0, as when the window has just opened.
        ofSetElapsedTimeOverride(0.0f);
        app = std::make_unique<ofx::velmora::Application>(noExternalMedia(data));
    }
    void TearDown() override {
        app.reset();
        ofClearElapsedTimeOverride();
    }

    /// `setup`, with its log lines kept out of the test's output.
    void setUpApplication() {
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        try {
            app->setup();
        } catch (...) {
            testing::internal::GetCapturedStdout();
            testing::internal::GetCapturedStderr();
            throw;
        }
        setupOut = testing::internal::GetCapturedStdout();
        setupErr = testing::internal::GetCapturedStderr();
    }

    /// One frame as the platform runs it: update, background, draw.
    void frame() {
        app->update();
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        app->draw();
    }

    TemporaryDataFolder data;
    std::unique_ptr<ofx::velmora::Application> app;
    std::string setupOut;
    std::string setupErr;
};

} // namespace velmora_test
