// The frame loop on a real window: callback order, listener priorities, the
// exit request, the background clear, pacing and idle cost.
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <stdexcept>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "GlTestWindow.h"
#include "AllocationCounter.h"
#include "RecordingApp.h"
#include "UnloadedClock.h"
#include "ofEvents.h"
#include "ofMessage.h"

namespace {

using velmora_test::Journal;
using velmora_test::RecordingApp;

using FrameLoop = velmora_test::OwnWindowTest;

TEST_F(FrameLoop, CallsSetupOnceThenUpdateBeforeDrawEveryFrame) {
    Journal journal;
    auto* app = new RecordingApp(journal);
    app->onSetup = [] { ofSendMessage("hello"); };
    app->onUpdate = [] {
        if (ofGetFrameNum() == 3) ofExit(0);
    };
    EXPECT_EQ(ofRunApp(app), 0);

    const std::vector<std::string> expected = {"setup", "message", "update 0", "draw 0", "update 1", "draw 1",
                                               "update 2", "draw 2", "update 3", "draw 3", "exit", "destroyed"};
    EXPECT_EQ(journal.calls, expected);
    EXPECT_EQ(journal.messages, std::vector<std::string>{"hello"});
    EXPECT_EQ(ofGetFrameNum(), 4u);
}

// Registered before the run, so that registration order alone would put it first.
std::vector<std::string>* updateOrder = nullptr;
void updateAfterApp(ofEventArgs&) { updateOrder->push_back("after app"); }
void updateBeforeApp(ofEventArgs&) { updateOrder->push_back("before app"); }

TEST_F(FrameLoop, UpdateListenersRunByPriorityAroundTheApp) {
    std::vector<std::string> order;
    updateOrder = &order;
    ofAddListener(ofEvents().update, updateAfterApp, OF_EVENT_ORDER_AFTER_APP);
    ofAddListener(ofEvents().update, updateBeforeApp, OF_EVENT_ORDER_BEFORE_APP);

    Journal journal;
    auto* app = new RecordingApp(journal);
    app->onUpdate = [&order] {
        order.push_back("app");
        ofExit(0);
    };
    ofRunApp(app);
    ofRemoveListener(ofEvents().update, updateAfterApp, OF_EVENT_ORDER_AFTER_APP);
    ofRemoveListener(ofEvents().update, updateBeforeApp, OF_EVENT_ORDER_BEFORE_APP);

    EXPECT_EQ(order, (std::vector<std::string>{"before app", "app", "after app"}));
}

TEST_F(FrameLoop, ExitRequestFinishesTheFrameThenEndsWithItsStatus) {
    Journal journal;
    auto* app = new RecordingApp(journal);
    app->onUpdate = [] {
        if (ofGetFrameNum() == 5) ofExit(3);
    };
    EXPECT_EQ(ofRunApp(app), 3);

    ASSERT_GE(journal.calls.size(), 4u);
    const std::vector<std::string> tail(journal.calls.end() - 4, journal.calls.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"update 5", "draw 5", "exit", "destroyed"}));
    EXPECT_FALSE(ofExitRequested()) << "the request belongs to the run that ended";
    // The run destroyed its window; a new one can be opened.
    EXPECT_TRUE(velmora_test::openTestWindow());
}

TEST_F(FrameLoop, ExceptionFromACallbackLeavesTheRunWithTheAppDestroyed) {
    Journal journal;
    auto* app = new RecordingApp(journal);
    app->onUpdate = [] {
        if (ofGetFrameNum() == 2) throw std::runtime_error("broken update");
    };
    EXPECT_THROW(ofRunApp(app), std::runtime_error);
    ASSERT_FALSE(journal.calls.empty());
    EXPECT_EQ(journal.calls.back(), "destroyed");
    // The destroyed application no longer listens: notifying must not reach it.
    const size_t calls = journal.calls.size();
    ofEventArgs args;
    ofNotifyEvent(ofEvents().update, args);
    ofNotifyEvent(ofEvents().draw, args);
    EXPECT_EQ(journal.calls.size(), calls);
}

TEST_F(FrameLoop, FramesStartClearedToTheBackgroundInTopLeftPixels) {
    Journal journal;
    auto* app = new RecordingApp(journal);
    app->onSetup = [] { ofBackground(30, 60, 90); };
    std::vector<glm::u8vec4> seen;
    app->onDraw = [&seen] {
        if (ofGetFrameNum() == 1) {
            // Covers the window; the next frame must not show it.
            glColor4ub(255, 255, 255, 255);
            glRectf(0.0f, 0.0f, static_cast<float>(ofGetWidth()), static_cast<float>(ofGetHeight()));
            return;
        }
        if (ofGetFrameNum() != 2) return;
        seen.push_back(velmora_test::readPixel(300, 300));
        // Origin top-left, y down: a rectangle at (0, 0) lands in the top-left corner.
        glColor4ub(255, 0, 0, 255);
        glRectf(0.0f, 0.0f, 20.0f, 10.0f);
        // Blending is on: half-transparent white over the background.
        glColor4ub(255, 255, 255, 128);
        glRectf(100.0f, 100.0f, 120.0f, 120.0f);
        glColor4ub(255, 255, 255, 255);
        seen.push_back(velmora_test::readPixel(5, 5));
        seen.push_back(velmora_test::readPixel(5, ofGetHeight() - 5));
        seen.push_back(velmora_test::readPixel(110, 110));
        ofExit(0);
    };
    ofRunApp(app);

    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0], glm::u8vec4(30, 60, 90, 255)) << "background, over what the previous frame drew";
    EXPECT_EQ(seen[1], glm::u8vec4(255, 0, 0, 255)) << "top-left corner";
    EXPECT_EQ(seen[2], glm::u8vec4(30, 60, 90, 255)) << "bottom-left corner";
    for (int c = 0; c < 3; ++c) {
        const int background = c == 0 ? 30 : c == 1 ? 60 : 90;
        const int blended = background + (255 - background) * 128 / 255;
        EXPECT_NEAR(seen[3][c], blended, 2) << "channel " << c << " blended";
    }
}

/// CPU time of the calling thread: the frame loop's own, without the GL
/// driver's worker threads (llvmpipe wakes one per core for every frame).
double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

TEST_F(FrameLoop, HoldsSixtyFramesPerSecondAndSleepsWhenIdle) {
    constexpr uint64_t firstFrame = 5; // after start-up costs
    constexpr uint64_t frames = 60;
    using Clock = std::chrono::steady_clock;
    Clock::time_point start;
    double startUnloaded = 0.0;
    double startCpu = 0.0;
    double wall = 0.0;
    double unloaded = 0.0;
    double cpu = 0.0;
    Journal journal;
    auto* app = new RecordingApp(journal);
    app->onUpdate = [&] {
        if (ofGetFrameNum() == firstFrame) {
            start = Clock::now();
            startUnloaded = velmora_test::UnloadedClock::now();
            startCpu = cpuSeconds();
        } else if (ofGetFrameNum() == firstFrame + frames) {
            wall = std::chrono::duration<double>(Clock::now() - start).count();
            unloaded = velmora_test::UnloadedClock::now() - startUnloaded;
            cpu = cpuSeconds() - startCpu;
            ofExit(0);
        }
    };
    ofRunApp(app);

    ASSERT_GT(wall, 0.0);
    // 60 frames at 60 per second take one second; the loop must neither run
    // unpaced nor lose much time to its own sleeping. Time spent waiting for a
    // CPU on a busy machine is not the loop's own, so the upper bound is on
    // the unloaded clock.
    EXPECT_GT(wall, 0.9) << "frames came faster than 60 per second";
    EXPECT_LT(unloaded, 1.6) << "frames came much slower than 60 per second (" << wall << " s wall)";
    // An idle frame sleeps: the loop's thread uses a part of the wall time (a
    // loop that spins would use all of it). Clearing and swapping a frame on
    // the software renderer costs CPU of its own: in the sanitizer build on a
    // busy machine, up to about a third of the time.
    EXPECT_LT(cpu, 0.5 * wall) << "CPU " << cpu << " s over " << wall << " s of idle frames";
    std::printf("%d frames in %.3f s wall, %.3f s unloaded, %.3f s CPU\n", static_cast<int>(frames), wall, unloaded,
                cpu);
}

/// An application whose frames do nothing, so that any allocation during them
/// is the loop's own.
class IdleApp : public ofBaseApp {
public:
    std::function<void()> onUpdate;
    void update() override { onUpdate(); }
};

TEST_F(FrameLoop, IdleFramesDoNotAllocate) {
    auto* app = new IdleApp;
    size_t allocations = 0;
    app->onUpdate = [&allocations] {
        // From the update of frame 3 to that of frame 13: ten whole frames.
        if (ofGetFrameNum() == 3) {
            velmora_test::startCountingAllocations();
        } else if (ofGetFrameNum() == 13) {
            allocations = velmora_test::stopCountingAllocations();
            ofExit(0);
        }
    };
    ofRunApp(app);
    EXPECT_EQ(allocations, 0u);
}

TEST(FrameLoopWithoutWindow, RunDestroysTheAppAndFails) {
    Journal journal;
    EXPECT_EQ(ofRunApp(new RecordingApp(journal)), 1);
    EXPECT_EQ(journal.calls, std::vector<std::string>{"destroyed"});
}

TEST(WindowSetup, WithoutDisplaySaysHowToRunUnderXvfb) {
    const char* display = std::getenv("DISPLAY");
    const std::string previous = display ? display : "";
    setenv("DISPLAY", ":31999", 1); // no server there
    ::testing::internal::CaptureStderr();
    const bool opened = ofTrySetupOpenGL(1024, 768, OF_WINDOW);
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(opened);
    EXPECT_NE(log.find("[ error ] ofSetupOpenGL: "), std::string::npos) << log;
    EXPECT_NE(log.find("scripts/with-display build/app/velmora"), std::string::npos) << log;
    EXPECT_NE(log.find("xvfb-run"), std::string::npos) << log;
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << "one line: " << log;
    EXPECT_EXIT(ofSetupOpenGL(1024, 768, OF_WINDOW), ::testing::ExitedWithCode(1), "Xvfb");
    if (display) {
        setenv("DISPLAY", previous.c_str(), 1);
    } else {
        unsetenv("DISPLAY");
    }
}

} // namespace
