// The toggle: clicks on a real window's event path, the on-screen rule, its
// listening lifetime and its pixels.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "GlTestWindow.h"
#include "GuiTestSupport.h"
#include "ofxToggle.h"

namespace {

using gui_test::AppMouseListener;
using gui_test::ValueListener;
using gui_test::sendPress;
using gui_test::sendRelease;

using Toggle = velmora_test::GlWindowTest;

// Covers both forms of setup: one attaches the toggle to an existing parameter, the other gives
// the toggle's own parameter a name and value.
TEST(ToggleSetup, BindsOrNamesTheValueAndReturnsItself) {
    ofParameter<bool> shared("Shared", true);
    ofxToggle bound;
    EXPECT_EQ(bound.setup(shared, 120.0f, 30.0f), &bound);
    EXPECT_TRUE(bound.getParameter().isReferenceTo(shared));
    EXPECT_EQ(bound.getName(), "Shared");
    EXPECT_EQ(bound.getWidth(), 120.0f);
    EXPECT_EQ(bound.getHeight(), 30.0f);
    bound = false;
    EXPECT_FALSE(shared.get()) << "the toggle writes the shared value";

    ofxToggle named;
    EXPECT_EQ(named.getWidth(), ofxBaseGui::defaultWidth);
    EXPECT_EQ(named.getHeight(), ofxBaseGui::defaultHeight);
    ValueListener listener;
    // Added before setup on purpose: setup must change the value to true silently, and must keep
    // the existing parameter, or this listener would be lost.
    named.addListener(&listener, &ValueListener::onChanged);
    EXPECT_EQ(named.setup("Named", true, ofxBaseGui::defaultWidth, ofxBaseGui::defaultHeight), &named);
    EXPECT_EQ(listener.calls, 0) << "setup does not notify";
    EXPECT_TRUE(static_cast<const bool&>(named));
    named.setName("Renamed");
    EXPECT_EQ(named.getParameter().getName(), "Renamed");
    // The assignment is also used as an expression, so its result has to compare equal to the
    // value just written.
    EXPECT_EQ(named = false, false);
    EXPECT_EQ(listener.calls, 1) << "assignment notifies, and the listener survived setup";
    named.removeListener(&listener, &ValueListener::onChanged);
    named = true;
    EXPECT_EQ(listener.calls, 1);
}

// The press at (15, 15) is 5 inside the toggle's corner, so position alone would make it a hit. It
// passes on to the application because the toggle has not been drawn.
TEST(ToggleClicks, NeverDrawnToggleIgnoresClicksAndPassesThemOn) {
    ofxToggle toggle;
    toggle.setup("never drawn", false);
    toggle.setPosition(10.0f, 10.0f);
    AppMouseListener app;
    EXPECT_FALSE(sendPress(15.0f, 15.0f));
    EXPECT_FALSE(toggle.getParameter().get());
    EXPECT_EQ(app.presses, 1);
}

// The box includes its left and top edges but not its right and bottom ones, so x 299.5 hits and x
// 300 misses. Boxes that touch therefore never both claim a point.
TEST_F(Toggle, PressInsideFlipsAndNotifiesPressOutsideDoesNot) {
    // The box spans [100, 300) x [50, 68).
    struct Row {
        const char* name;
        float x;
        float y;
        bool initially;
        bool takes;
    };
    const Row rows[] = {
        {"top-left corner", 100.0f, 50.0f, false, true},
        {"far end of the label", 299.5f, 67.5f, false, true},
        {"on the check box of a toggle that is on", 108.0f, 59.0f, true, true},
        {"just right of the box", 300.0f, 59.0f, false, false},
        {"just below the box", 150.0f, 68.0f, false, false},
        {"just left of the box", 99.5f, 59.0f, false, false},
        {"above the box", 150.0f, 49.5f, true, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ofxToggle toggle;
        toggle.setup("item", row.initially);
        toggle.setPosition(100.0f, 50.0f);
        ValueListener listener;
        toggle.addListener(&listener, &ValueListener::onChanged);
        // Without a draw the toggle would ignore every press, and the rows expected to hit would
        // fail.
        toggle.draw();

        EXPECT_EQ(sendPress(row.x, row.y), row.takes);
        // A hit inverts the starting value: the row that starts on ends off. The row above the box
        // also starts on, to show that a miss leaves a true value alone.
        EXPECT_EQ(toggle.getParameter().get(), row.takes ? !row.initially : row.initially);
        EXPECT_EQ(listener.calls, row.takes ? 1 : 0);
        if (row.takes) {
            EXPECT_EQ(listener.lastAddress, &toggle.getParameter().get());
        }
    }
}

TEST_F(Toggle, AnyButtonClicks) {
    for (int button : {OF_MOUSE_BUTTON_LEFT, OF_MOUSE_BUTTON_MIDDLE, OF_MOUSE_BUTTON_RIGHT}) {
        SCOPED_TRACE(button);
        ofxToggle toggle;
        toggle.setup("item", false);
        // No position is set, so the toggle is at the window's origin and (5, 5) lies inside it.
        // Each pass destroys its toggle, so the next one has no rival at the same place.
        toggle.draw();
        EXPECT_TRUE(sendPress(5.0f, 5.0f, button));
        EXPECT_TRUE(toggle.getParameter().get());
    }
}

// Whoever takes the press owns the drags and the release that follow, wherever the pointer goes.
// The first sequence starts inside and leaves the box; the second starts outside and enters it.
TEST_F(Toggle, ATakenPressAndItsDragsAndReleaseNeverReachTheApp) {
    ofxToggle toggle;
    toggle.setup("item", false);
    toggle.setPosition(20.0f, 20.0f);
    toggle.draw();
    // Registered after the toggle, at the application's priority. The toggle must come first
    // because of its own priority.
    AppMouseListener app;

    EXPECT_TRUE(sendPress(30.0f, 25.0f));
    EXPECT_TRUE(gui_test::sendDrag(400.0f, 400.0f)) << "a drag that left the box still belongs to the press";
    EXPECT_TRUE(sendRelease(400.0f, 400.0f));
    EXPECT_EQ(app.presses, 0);
    EXPECT_EQ(app.drags, 0);
    EXPECT_EQ(app.releases, 0);

    EXPECT_FALSE(sendPress(500.0f, 500.0f));
    EXPECT_FALSE(gui_test::sendDrag(30.0f, 25.0f)) << "a drag into the box after a press elsewhere is not the toggle's";
    EXPECT_FALSE(sendRelease(30.0f, 25.0f));
    // Each counter is exactly 1: the whole second sequence got through and nothing of the first
    // did.
    EXPECT_EQ(app.presses, 1);
    EXPECT_EQ(app.drags, 1);
    EXPECT_EQ(app.releases, 1);
    EXPECT_TRUE(toggle.getParameter().get()) << "only the first press flipped it";
}

// A toggle drawn in frame N reacts during frames N and N + 1. Here N is 0, so a press in frame 1
// is taken and one in frame 2 is not, which keeps a toggle that is no longer drawn from catching
// clicks.
TEST_F(Toggle, ReactsOnlyInTheFrameItWasDrawnAndTheNext) {
    // Each toggle is drawn once, in frame 0, and pressed once, in a later frame's update.
    struct Row {
        const char* name;
        uint64_t pressFrame;
        bool takes;
    };
    const std::vector<Row> rows = {
        {"pressed in the frame it was drawn", 0, true},
        {"pressed in the next frame", 1, true},
        {"pressed two frames later", 2, false},
        {"pressed five frames later", 5, false},
    };
    // Holding pointers keeps each toggle at one address while the vector grows.
    std::vector<std::unique_ptr<ofxToggle>> toggles;
    for (size_t i = 0; i < rows.size(); ++i) {
        toggles.push_back(std::make_unique<ofxToggle>());
        toggles[i]->setup("item " + std::to_string(i), false);
        // Rows are 30 apart and a toggle is 18 high, so a press 5 below one toggle's top cannot
        // hit its neighbour.
        toggles[i]->setPosition(10.0f, 10.0f + 30.0f * static_cast<float>(i));
    }
    ofxToggle everyFrame;
    everyFrame.setup("drawn every frame", false);
    everyFrame.setPosition(300.0f, 10.0f);

    // Three states: -1 means no press was sent, 0 that it passed through, 1 that it was taken.
    // Starting at -1 keeps a press that never happened from looking like an ignored one.
    std::vector<int> taken(rows.size(), -1);
    int everyFrameTaken = -1;
    // Six frames are numbered 0 to 5, so the latest press in the table falls in the last frame.
    // Results are checked after the run, once both callbacks have finished.
    gui_test::runFrames(
        6,
        [&](uint64_t frame) {
            for (size_t i = 0; i < rows.size(); ++i) {
                // Frame 0's press comes after the draw, below.
                if (frame != 0 && rows[i].pressFrame == frame) {
                    taken[i] = sendPress(15.0f, toggles[i]->getPosition().y + 5.0f);
                }
            }
            // Update comes before draw within a frame, so at this point the toggle was last drawn
            // in frame 4. It sits at x 300, clear of the column of toggles that starts at x 10.
            if (frame == 5) everyFrameTaken = sendPress(305.0f, 15.0f);
        },
        [&](uint64_t frame) {
            if (frame == 0) {
                for (auto& toggle : toggles) toggle->draw();
                for (size_t i = 0; i < rows.size(); ++i) {
                    if (rows[i].pressFrame == 0) taken[i] = sendPress(15.0f, toggles[i]->getPosition().y + 5.0f);
                }
            }
            everyFrame.draw();
        });

    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i].name);
        ASSERT_NE(taken[i], -1) << "the press was not sent";
        EXPECT_EQ(taken[i] == 1, rows[i].takes);
        EXPECT_EQ(toggles[i]->getParameter().get(), rows[i].takes);
    }
    EXPECT_EQ(everyFrameTaken, 1) << "a toggle drawn every frame keeps reacting";
}

// The counts are taken before the toggle exists, so returning to them proves that its destruction
// removed what its construction and the extra call had registered.
TEST_F(Toggle, DestroyedToggleNoLongerListens) {
    const size_t pressListeners = ofEvents().mousePressed.size();
    const size_t releaseListeners = ofEvents().mouseReleased.size();
    auto toggle = std::make_unique<ofxToggle>();
    toggle->setup("doomed", false);
    toggle->registerMouseEvents(); // a second registration is harmless
    EXPECT_EQ(ofEvents().mousePressed.size(), pressListeners + 1);
    // Drawn just before it is destroyed, so the press below passes because nobody listens and not
    // because the toggle is off screen.
    toggle->draw();
    toggle.reset();
    EXPECT_EQ(ofEvents().mousePressed.size(), pressListeners);
    EXPECT_EQ(ofEvents().mouseReleased.size(), releaseListeners);
    AppMouseListener app;
    EXPECT_FALSE(sendPress(5.0f, 5.0f)) << "nothing takes a press where the toggle was";
    EXPECT_EQ(app.presses, 1);
}

/// Deletes the toggle it listens to on the first notification, as a list that
/// rebuilds its items on a choice does.
struct DeletingListener {
    // The toggle is still in the middle of notifying when it is deleted here. Clearing the pointer
    // lets the test see that the deletion happened and keeps a second call from deleting twice.
    void onChanged(bool&) {
        ++calls;
        delete toggle;
        toggle = nullptr;
    }
    ofxToggle* toggle = nullptr;
    int calls = 0;
};

// The press still has to be reported as taken although its taker is gone by then. The release then
// goes to the application, since no living toggle owns that press.
TEST_F(Toggle, AListenerMayDeleteTheToggleItIsNotifiedBy) {
    DeletingListener listener;
    listener.toggle = new ofxToggle;
    listener.toggle->setup("item", false);
    listener.toggle->addListener(&listener, &DeletingListener::onChanged);
    listener.toggle->draw();
    AppMouseListener app;
    EXPECT_TRUE(sendPress(5.0f, 5.0f));
    EXPECT_EQ(listener.calls, 1);
    EXPECT_EQ(listener.toggle, nullptr);
    EXPECT_EQ(app.presses, 0);
    EXPECT_FALSE(sendRelease(5.0f, 5.0f)) << "the deleted toggle holds no press";
    EXPECT_EQ(app.releases, 1);
}

TEST_F(Toggle, DrawsItsCheckBoxLitWhenOnAndHollowWhenOff) {
    ofxToggle on;
    on.setup("on", true);
    on.setPosition(40.0f, 40.0f);
    ofxToggle off;
    off.setup("off", false);
    // Placed 40 below the first toggle, so the two 18 high boxes do not overlap and each can be
    // probed separately.
    off.setPosition(40.0f, 80.0f);
    on.draw();
    off.draw();

    const ofRectangle onBox = on.getCheckboxShape();
    const ofRectangle offBox = off.getCheckboxShape();
    EXPECT_GT(onBox.width, 8.0f);
    const glm::u8vec4 onCentre = velmora_test::readPixel(static_cast<int>(onBox.x + onBox.width / 2),
                                                         static_cast<int>(onBox.y + onBox.height / 2));
    const glm::u8vec4 offCentre = velmora_test::readPixel(static_cast<int>(offBox.x + offBox.width / 2),
                                                          static_cast<int>(offBox.y + offBox.height / 2));
    // The top row of the check box, at its middle, where the outline runs even when the inside is
    // empty.
    const glm::u8vec4 offEdge = velmora_test::readPixel(static_cast<int>(offBox.x + offBox.width / 2),
                                                        static_cast<int>(offBox.y));
    // This pixel is inside the upper toggle, which spans x 40 to 240 and y 40 to 58, but far right
    // of its short name. The next one, at (245, 60), is just past the right and bottom edges and
    // still above the second toggle.
    const glm::u8vec4 beside = velmora_test::readPixel(195, 43);
    const glm::u8vec4 outside = velmora_test::readPixel(245, 60);
    EXPECT_TRUE(gui_test::isLit(onCentre)) << "on: the check box is filled";
    EXPECT_FALSE(gui_test::isLit(offCentre)) << "off: the check box is hollow";
    EXPECT_GT(offEdge.r, offCentre.r + 40) << "off: the check box's outline is drawn";
    EXPECT_GT(beside.r, 0) << "the toggle's background spans its width";
    EXPECT_FALSE(gui_test::isLit(beside)) << "the background is dark";
    EXPECT_EQ(outside, glm::u8vec4(0, 0, 0, 255)) << "nothing is drawn beyond the box";
    // Starts 2 pixels past the check box, so that its lit outline is not counted as text.
    const int labelX = static_cast<int>(onBox.x + onBox.width) + 2;
    EXPECT_GT(gui_test::countLitPixels(labelX, 40, 40, 18), 5) << "the name is written beside the check box";
    EXPECT_EQ(gui_test::countLitPixels(labelX + 60, 40, 40, 18), 0) << "a short name ends early";
}

TEST_F(Toggle, ALongNameIsCutAtTheBoxsRightEdge) {
    ofxToggle toggle;
    toggle.setup("a-very-long-file-name-that-would-run-far-past-the-box \xc3\xa9\xc3\xa9.mp4", false);
    toggle.setPosition(40.0f, 40.0f);
    toggle.draw();
    // With the default width of 200 this is 240. The 40 columns before it must hold text, while
    // the 200 columns from it onwards must hold none, so the name is cut at the edge and not
    // dropped early.
    const int right = static_cast<int>(40.0f + toggle.getWidth());
    EXPECT_GT(gui_test::countLitPixels(right - 40, 40, 40, 18), 5) << "the name fills the row";
    EXPECT_EQ(gui_test::countLitPixels(right, 40, 200, 18), 0) << "nothing is written past the box";
}

} // namespace
