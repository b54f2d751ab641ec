// The frame loop on a real window: callback order, listener priorities, the
// exit request, the background clear, pacing, and allocation in idle frames.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <ostream>
#include <stdexcept>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "GlTestWindow.h"
#include "AllocationCounter.h"
#include "RecordingApp.h"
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

// How fast frames come and what an idle frame costs depend on the machine:
// those goals are measured by bench/frameloop. What holds on any machine is
// that the loop paces itself: however fast it could go, frames never come
// faster than the rate that was set.
struct PacingCase {
    const char* name;
    double rate; // 0: leave the default
    double expected;
    uint64_t frames;
};

void PrintTo(const PacingCase& row, std::ostream* out) { *out << row.name; }

class FrameLoopPacing : public velmora_test::OwnWindowTest, public ::testing::WithParamInterface<PacingCase> {
protected:
    void TearDown() override { ofSetFrameRate(60.0); }
};

TEST_P(FrameLoopPacing, FramesNeverComeFasterThanTheSetRate) {
    const PacingCase& row = GetParam();
    constexpr uint64_t firstFrame = 5; // after start-up costs
    if (row.rate > 0.0) ofSetFrameRate(row.rate);
    EXPECT_EQ(ofGetTargetFrameRate(), row.expected);
    using Clock = std::chrono::steady_clock;
    Clock::time_point start;
    double wall = 0.0;
    Journal journal;
    auto* app = new RecordingApp(journal);
    app->onUpdate = [&] {
        if (ofGetFrameNum() == firstFrame) {
            start = Clock::now();
        } else if (ofGetFrameNum() == firstFrame + row.frames) {
            wall = std::chrono::duration<double>(Clock::now() - start).count();
            ofExit(0);
        }
    };
    EXPECT_EQ(ofRunApp(app), 0);
    ASSERT_FALSE(journal.timedOut);
    // A frame may start late, never early; one that starts more than a frame
    // late makes the next one due at once, which still keeps the two of them
    // above two periods. Less one period, for a first frame already due.
    const double least = static_cast<double>(row.frames - 1) / row.expected;
    EXPECT_GE(wall, least) << row.frames << " frames in " << wall << " s";
}

INSTANTIATE_TEST_SUITE_P(Rates, FrameLoopPacing,
                         ::testing::Values(PacingCase{"default", 0.0, 60.0, 30}, PacingCase{"set_20", 20.0, 20.0, 10}),
                         [](const ::testing::TestParamInfo<PacingCase>& info) { return std::string(info.param.name); });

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
