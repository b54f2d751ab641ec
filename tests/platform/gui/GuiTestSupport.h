#pragma once
// Helpers of the GUI tests: mouse events as the window delivers them (from
// tests/support), a listener in the application's place, a short scripted run
// of frames, and lit pixels as the toggles draw them.

#include <chrono>
#include <cstdint>
#include <functional>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "GlTestWindow.h"
#include "MouseEvents.h"
#include "PixelProbe.h"
#include "ofAppRunner.h"
#include "ofEvents.h"
#include "ofExit.h"

namespace gui_test {

using velmora_test::sendDrag;
using velmora_test::sendPress;
using velmora_test::sendRelease;

/// Counts the mouse events that reach the application's priority.
class AppMouseListener {
public:
    AppMouseListener() {
        ofAddListener(ofEvents().mousePressed, this, &AppMouseListener::onPressed, OF_EVENT_ORDER_APP);
        ofAddListener(ofEvents().mouseDragged, this, &AppMouseListener::onDragged, OF_EVENT_ORDER_APP);
        ofAddListener(ofEvents().mouseReleased, this, &AppMouseListener::onReleased, OF_EVENT_ORDER_APP);
    }
    ~AppMouseListener() {
        ofRemoveListener(ofEvents().mousePressed, this, &AppMouseListener::onPressed, OF_EVENT_ORDER_APP);
        ofRemoveListener(ofEvents().mouseDragged, this, &AppMouseListener::onDragged, OF_EVENT_ORDER_APP);
        ofRemoveListener(ofEvents().mouseReleased, this, &AppMouseListener::onReleased, OF_EVENT_ORDER_APP);
    }
    AppMouseListener(const AppMouseListener&) = delete;
    AppMouseListener& operator=(const AppMouseListener&) = delete;

    int presses = 0;
    int drags = 0;
    int releases = 0;

private:
    void onPressed(ofMouseEventArgs&) { ++presses; }
    void onDragged(ofMouseEventArgs&) { ++drags; }
    void onReleased(ofMouseEventArgs&) { ++releases; }
};

/// Counts the notifications of a bool parameter and remembers the address
/// each one carried.
struct ValueListener {
    void onChanged(bool& value) {
        ++calls;
        lastAddress = &value;
        lastValue = value;
    }
    int calls = 0;
    const bool* lastAddress = nullptr;
    bool lastValue = false;
};

/// Runs the frame loop, unpaced, for `frames` frames, calling `update` and
/// `draw` with the frame number; the window is opened again afterwards (a run
/// destroys it), so later tests of the process still have one.
inline void runFrames(uint64_t frames, std::function<void(uint64_t)> update, std::function<void(uint64_t)> draw) {
    class ScriptedApp : public ofBaseApp {
    public:
        ScriptedApp(uint64_t frames, std::function<void(uint64_t)> update, std::function<void(uint64_t)> draw)
            : frames(frames), onUpdate(std::move(update)), onDraw(std::move(draw)) {}
        void update() override {
            if (onUpdate) onUpdate(ofGetFrameNum());
        }
        void draw() override {
            if (onDraw) onDraw(ofGetFrameNum());
            if (ofGetFrameNum() + 1 >= frames) ofExit(0);
        }

    private:
        uint64_t frames;
        std::function<void(uint64_t)> onUpdate;
        std::function<void(uint64_t)> onDraw;
    };
    const double frameRate = ofGetTargetFrameRate();
    ofSetFrameRate(0.0);
    ofRunApp(new ScriptedApp(frames, std::move(update), std::move(draw)));
    ofSetFrameRate(frameRate);
    // An Xvfb started without -noreset resets itself when its last client (the
    // window just closed) goes, and refuses connections for a moment.
    bool reopened = false;
    for (int attempt = 0; attempt < 40 && !reopened; ++attempt) {
        if (attempt > 0) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        reopened = ofTrySetupOpenGL(1024, 768, OF_WINDOW);
    }
    ASSERT_TRUE(reopened) << "the window could not be opened again after the run";
}

/// Whether a pixel is lit (bright grey or white).
inline bool isLit(const glm::u8vec4& pixel) { return pixel.r > 180 && pixel.g > 180 && pixel.b > 180; }

/// The number of lit pixels of the back buffer in the window rectangle at
/// (x, y) of `width` x `height` (origin top-left, y down).
inline int countLitPixels(int x, int y, int width, int height) {
    return velmora_test::PixelBlock(x, y, width, height).count(isLit);
}

} // namespace gui_test
