// The group: layout under its header, and how mouse events reach its controls.
#include <gtest/gtest.h>

#include "GlTestWindow.h"
#include "GuiTestSupport.h"
#include "ofxGuiGroup.h"
#include "ofxToggle.h"

namespace {

using gui_test::AppMouseListener;
using gui_test::ValueListener;
using gui_test::sendPress;
using gui_test::sendRelease;

using GuiGroup = velmora_test::GlWindowTest;

// Layout runs top to bottom from the group's position: header, gap, control, gap, control, with no
// gap after the last. With the group at y 20, the first control sits at 20 + header + gap, and the
// second one control height and one more gap lower.
TEST(GuiGroupLayout, ControlsStackUnderTheHeaderAndFollowTheGroup) {
    ofxGuiGroup group;
    group.setName("Images");
    group.setPosition(20.0f, 20.0f);
    ofxToggle first;
    first.setup("first", false);
    ofxToggle second;
    // A size other than the default lets the checks below tell the widest control from the default
    // width, and a real sum of heights from a multiple of the default height.
    second.setup("second", false, 260.0f, 30.0f);
    group.add(&first);
    group.add(&second);

    const float header = ofxBaseGui::defaultHeight;
    const float gap = ofxGuiGroup::spacing;
    EXPECT_EQ(group.getNumControls(), 2u);
    EXPECT_EQ(group.getControl(0), &first);
    EXPECT_EQ(group.getControl(1), &second);
    // An index equal to the count gives null, so callers can probe past the end.
    EXPECT_EQ(group.getControl(2), nullptr);
    EXPECT_EQ(first.getPosition(), ofVec3f(20.0f, 20.0f + header + gap, 0.0f));
    EXPECT_EQ(second.getPosition(), ofVec3f(20.0f, 20.0f + header + gap + ofxBaseGui::defaultHeight + gap, 0.0f));
    EXPECT_EQ(group.getHeight(), header + gap + ofxBaseGui::defaultHeight + gap + 30.0f);
    EXPECT_EQ(group.getWidth(), 260.0f) << "the group is as wide as its widest control";
    EXPECT_EQ(group.getShape().height, group.getHeight());

    // The z of 7 is dropped, as the next check expects 0. The controls added earlier have to move
    // along without being added again.
    group.setPosition(ofVec3f(250.0f, 40.0f, 7.0f));
    EXPECT_EQ(group.getPosition(), ofVec3f(250.0f, 40.0f, 0.0f));
    EXPECT_EQ(first.getPosition(), ofVec3f(250.0f, 40.0f + header + gap, 0.0f));
    EXPECT_EQ(second.getPosition().x, 250.0f);

    // Both toggles live on the stack, so the group must let go of its pointers without deleting
    // them. What remains is a bare header at the default width.
    group.clear();
    EXPECT_EQ(group.getNumControls(), 0u);
    EXPECT_EQ(group.getHeight(), header);
    EXPECT_EQ(group.getWidth(), ofxBaseGui::defaultWidth);
    EXPECT_EQ(first.getName(), "first") << "clear deletes nothing";

    EXPECT_EQ(group.setup("Videos", 5.0f, 6.0f), &group);
    EXPECT_EQ(group.getName(), "Videos");
    group.add(&first);
    EXPECT_EQ(first.getPosition(), ofVec3f(5.0f, 6.0f + header + gap, 0.0f)) << "a control added later is placed too";
}

// The number of press listeners shows who is registered. Group and toggle count one each, so add
// brings the total down by one, and registering the toggle again brings it back.
TEST(GuiGroupLayout, AddingAControlTakesOverItsMouseEvents) {
    ofxGuiGroup group;
    ofxToggle toggle;
    EXPECT_TRUE(group.isMouseEventsRegistered()) << "a group listens from its construction";
    EXPECT_TRUE(toggle.isMouseEventsRegistered());
    const size_t listeners = ofEvents().mousePressed.size();
    group.add(&toggle);
    EXPECT_FALSE(toggle.isMouseEventsRegistered());
    EXPECT_EQ(ofEvents().mousePressed.size(), listeners - 1);
    toggle.registerMouseEvents();
    // The repeated call must not add a second listener, or the count would end one too high.
    toggle.registerMouseEvents();
    EXPECT_EQ(ofEvents().mousePressed.size(), listeners);
}

// A control can hear a click from the group, from its own registration or from both, and with both
// paths open it must still flip once. Flipping twice on one click would leave the value unchanged
// and make two notifications, which is why calls are counted and not just the value.
TEST_F(GuiGroup, EachClickReachesAControlOnceWhicheverPathsListen) {
    struct Row {
        const char* name;
        bool groupListens;
        bool controlListensAgain;
        int notificationsPerClick;
    };
    const Row rows[] = {
        {"through the group only", true, false, 1},
        {"the control registered again, the group too", true, true, 1},
        {"the control registered again, the group not", false, true, 1},
        {"neither", false, false, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ofxGuiGroup group;
        group.setPosition(20.0f, 20.0f);
        ofxToggle toggle;
        toggle.setup("item", false);
        ValueListener listener;
        // This priority orders the listeners of the toggle's value, not those of the mouse events,
        // so it has no bearing on which path delivers the click.
        toggle.addListener(&listener, &ValueListener::onChanged, OF_EVENT_ORDER_AFTER_APP);
        group.add(&toggle);
        if (!row.groupListens) group.unregisterMouseEvents();
        // Has to come after add, which unregisters the control and would undo an earlier
        // registration.
        if (row.controlListensAgain) toggle.registerMouseEvents();
        AppMouseListener app;
        group.draw(); // draws the toggle too, which puts it on screen

        const float x = toggle.getPosition().x + 50.0f;
        const float y = toggle.getPosition().y + 5.0f;
        for (int click = 1; click <= 2; ++click) {
            SCOPED_TRACE(click);
            EXPECT_EQ(sendPress(x, y), row.notificationsPerClick > 0);
            EXPECT_EQ(sendRelease(x, y), row.notificationsPerClick > 0);
            // The count is cumulative: with one notification per click it is 1 after the first
            // click and 2 after the second. A click delivered twice would already show 2 in the
            // first round.
            EXPECT_EQ(listener.calls, click * row.notificationsPerClick);
        }
        EXPECT_FALSE(toggle.getParameter().get()) << "two clicks flip it on and off again";
        // A taken press stops before the application, so its listener sees presses only in the row
        // where nobody listens, and there it sees both.
        EXPECT_EQ(app.presses, row.notificationsPerClick > 0 ? 0 : 2);
    }
}

// The point (30, 25) is 10 right of and 5 below the group's corner, which is inside the header and
// above the first control.
TEST_F(GuiGroup, PressOnTheHeaderIsTakenOnlyWhileTheGroupIsOnScreen) {
    ofxGuiGroup group;
    group.setup("Images", 20.0f, 20.0f);
    ofxToggle toggle;
    toggle.setup("item", false);
    group.add(&toggle);
    AppMouseListener app;

    EXPECT_FALSE(sendPress(30.0f, 25.0f)) << "a group never drawn takes nothing";
    EXPECT_FALSE(sendRelease(30.0f, 25.0f));
    group.draw();
    EXPECT_TRUE(sendPress(30.0f, 25.0f));
    EXPECT_TRUE(sendRelease(30.0f, 25.0f));
    EXPECT_FALSE(toggle.getParameter().get()) << "the header is not a control";
    EXPECT_FALSE(sendPress(30.0f, 20.0f + group.getHeight() + 1.0f)) << "below the group";
    // The two are the press before the first draw and the one below the group; the press on the
    // drawn header was taken.
    EXPECT_EQ(app.presses, 2);
}

/// A list that drops and deletes its items when one is chosen.
struct RebuildingList {
    // Runs inside the notification of one of the toggles it deletes. The deletes come before clear
    // because clear only forgets the pointers, and getControl could no longer find them.
    void onChanged(bool&) {
        ++calls;
        for (size_t i = 0; i < group.getNumControls(); ++i) delete group.getControl(i);
        group.clear();
    }
    ofxGuiGroup group;
    int calls = 0;
};

// The middle of three toggles is pressed, so controls on both sides of the notifying one vanish
// while the press is still being delivered. Neither the group nor the event may touch any of them
// afterwards, yet the press still counts as taken.
TEST_F(GuiGroup, AControlsListenerMayDeleteTheGroupsControls) {
    RebuildingList list;
    for (int i = 0; i < 3; ++i) {
        auto* toggle = new ofxToggle;
        toggle->setup("item", false);
        toggle->addListener(&list, &RebuildingList::onChanged);
        list.group.add(toggle);
        // Undoes the takeover by add, so each toggle is also a direct listener of the mouse events
        // and is deleted while that event may be going through its listeners.
        toggle->registerMouseEvents();
    }
    list.group.draw();
    // Read before the press, since the control no longer exists after it.
    const float y = list.group.getControl(1)->getPosition().y + 5.0f;
    EXPECT_TRUE(sendPress(30.0f, y));
    EXPECT_EQ(list.calls, 1);
    EXPECT_EQ(list.group.getNumControls(), 0u);
    EXPECT_FALSE(sendRelease(30.0f, y));
}

TEST_F(GuiGroup, DrawsTheHeaderWithTheControlsUnderIt) {
    ofxGuiGroup group;
    group.setup("Images", 100.0f, 100.0f);
    ofxToggle on;
    on.setup("on", true);
    group.add(&on);
    group.draw();

    // This pixel is 150 right of and 5 below the group's corner: within the header, but well past
    // the end of the short name, so it shows the background and no text.
    const glm::u8vec4 header = velmora_test::readPixel(250, 105);
    EXPECT_GT(header.r, 40) << "the header is drawn";
    EXPECT_FALSE(gui_test::isLit(header));
    EXPECT_GT(gui_test::countLitPixels(102, 100, 60, 18), 5) << "the header shows the group's name";
    const ofRectangle box = on.getCheckboxShape();
    EXPECT_GT(box.y, 100.0f + ofxBaseGui::defaultHeight);
    EXPECT_TRUE(gui_test::isLit(velmora_test::readPixel(static_cast<int>(box.x + box.width / 2),
                                                        static_cast<int>(box.y + box.height / 2))))
        << "the control is drawn under the header";
}

} // namespace
