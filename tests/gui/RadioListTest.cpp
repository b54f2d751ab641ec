// The radio list: one toggle per item, at most one on, which operations
// notify the chosen value and which stay quiet, and clicks on real toggles.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CaptureOutput.h"
#include "GlTestWindow.h"
#include "MouseEvents.h"
#include "RadioListItems.h"
#include "ofEvents.h"
#include "ofxBaseGui.h"
#include "ofxGuiGroup.h"

#include "gui/RadioList.h"

namespace {

using gui_items::itemPoint;
using gui_items::onPattern;
using ofx::velmora::RadioList;
using velmora_test::captureStdout;
using velmora_test::sendClick;

// Labels and values are matched by index: the label is what a toggle shows, the value is what the
// list announces when that item is chosen.
const std::vector<std::string> labels = {"a.png", "b.png", "c.png"};
const std::vector<std::string> values = {"sources/images/a.png", "sources/images/b.png", "sources/images/c.png"};

/// Records every value the list announces.
struct Chosen {
    // The listener is registered by address, so a Chosen has to be destroyed before its list.
    // Declaring it after the list in each test ensures this.
    explicit Chosen(RadioList& list) : list(list) {
        ofAddListener(list.selectedEvent, this, &Chosen::onSelected, OF_EVENT_ORDER_AFTER_APP);
    }
    ~Chosen() { ofRemoveListener(list.selectedEvent, this, &Chosen::onSelected, OF_EVENT_ORDER_AFTER_APP); }
    // The value arrives by reference, so a copy is stored for the checks made after the event is
    // over.
    void onSelected(std::string& value) { this->values.push_back(value); }

    RadioList& list;
    std::vector<std::string> values;
};

TEST(RadioList, SetupMakesOneToggleOffPerLabel) {
    RadioList list;
    list.setup("Images", labels, values);
    EXPECT_EQ(list.getTitle(), "Images");
    EXPECT_EQ(list.size(), 3);
    EXPECT_EQ(onPattern(list), "000");
    for (int i = 0; i < 3; ++i) EXPECT_EQ(list.getItemName(i), labels[i]);
    // Indices past either end give an empty name instead of failing, which later tests use to show
    // that a toggle does not exist.
    EXPECT_EQ(list.getItemName(3), "");
    EXPECT_EQ(list.getItemName(-1), "");
    EXPECT_EQ(list.getWidth(), ofxBaseGui::defaultWidth);
    const float row = ofxBaseGui::defaultHeight + ofxGuiGroup::spacing;
    // Each toggle adds its own height plus one spacing, and the header adds its height alone.
    EXPECT_EQ(list.getHeight(), ofxBaseGui::defaultHeight + 3.0f * row) << "a header row and three toggles";

    list.setPosition(250.0f, 20.0f);
    EXPECT_EQ(list.getPosition(), ofVec3f(250.0f, 20.0f, 0.0f));
}

TEST(RadioList, SelectItemTurnsOneItemOnAndAnnouncesItsValue) {
    RadioList list;
    list.setup("Images", labels, values);
    Chosen chosen(list);

    list.selectItem(1);
    EXPECT_EQ(onPattern(list), "010");
    list.selectItem(2);
    EXPECT_EQ(onPattern(list), "001");
    EXPECT_EQ(chosen.values, (std::vector<std::string>{values[1], values[2]}));
}

TEST(RadioList, SelectItemOutOfRangeChangesAndAnnouncesNothing) {
    RadioList list;
    list.setup("Images", labels, values);
    // Selected before Chosen starts to listen, so this announcement is not recorded and the list
    // of values must stay empty to the end.
    list.selectItem(0);
    Chosen chosen(list);
    // With three items, 3 is the first index past the end. A rejected index also leaves item 0 on
    // rather than clearing the choice.
    for (int index : {3, -1, 100}) {
        SCOPED_TRACE(index);
        list.selectItem(index);
        EXPECT_EQ(onPattern(list), "100");
    }
    EXPECT_TRUE(chosen.values.empty());
}

TEST(RadioList, SelectItemByValueShowsTheItemWithoutAnnouncingIt) {
    RadioList list;
    list.setup("Images", labels, values);
    list.selectItem(0);
    Chosen chosen(list);

    bool found = false;
    EXPECT_EQ(captureStdout([&] { found = list.selectItemByValue(values[2]); }), "");
    EXPECT_TRUE(found);
    EXPECT_EQ(onPattern(list), "001");

    // The two failures differ: an empty value returns with the current item still on, while an
    // unknown value below turns every item off. Both log a notice and return false.
    const std::string empty = captureStdout([&] { found = list.selectItemByValue(""); });
    EXPECT_FALSE(found);
    EXPECT_EQ(empty, "[notice ] RadioList: Item value empty\n");
    EXPECT_EQ(onPattern(list), "001") << "an empty value leaves the current choice on";

    const std::string unknown = captureStdout([&] { found = list.selectItemByValue("sources/images/z.png"); });
    EXPECT_FALSE(found);
    EXPECT_EQ(unknown, "[notice ] RadioList: Item with value sources/images/z.png not found\n");
    EXPECT_EQ(onPattern(list), "000");

    EXPECT_TRUE(chosen.values.empty());
}

TEST(RadioList, EnableRebuildsTheTogglesWithTheLastChosenItemOn) {
    RadioList list;
    list.setup("Images", labels, values);
    list.selectItem(2);
    list.selectItemByValue(values[0]); // shown, but not chosen: enable goes back to item 2
    list.disable();
    // Names are read from the toggles, but size() counts the stored items, so the two disagree
    // while the list is disabled.
    EXPECT_EQ(list.getItemName(0), "") << "disable deletes the toggles";
    EXPECT_EQ(list.size(), 3) << "the items stay";
    EXPECT_EQ(onPattern(list), "000");

    Chosen chosen(list);
    const std::string output = captureStdout([&] { list.enable(); });
    EXPECT_EQ(output, "num items after enable: 3\n");
    // The choice restored is the one made by selectItem(2). Showing item 0 by value did not
    // replace it, and it survived disable().
    EXPECT_EQ(onPattern(list), "001");
    EXPECT_EQ(list.getItemName(1), labels[1]);
    EXPECT_TRUE(chosen.values.empty()) << "enable announces nothing";

    // Enabling a list that has toggles replaces them rather than adding more.
    EXPECT_EQ(captureStdout([&] { list.enable(); }), "num items after enable: 3\n");
    // Had the second enable added toggles to the existing three, index 3 would now have a name.
    EXPECT_EQ(list.getItemName(3), "");
}

// These tests need a window because the toggles have to be drawn and take part in real mouse
// events.
class RadioListClicks : public velmora_test::GlWindowTest {};

TEST_F(RadioListClicks, ClickTurnsTheClickedItemOnAloneAndAnnouncesItOnce) {
    RadioList list;
    list.setup("Images", labels, values);
    list.setPosition(20.0f, 20.0f);
    list.selectItem(0);
    Chosen chosen(list);
    // Toggles only react to the mouse after they have been drawn once, so this has to come before
    // the first click.
    list.draw();

    const ofVec3f second = itemPoint(list, 1);
    EXPECT_TRUE(sendClick(second.x, second.y)) << "the toggle takes the press before the application";
    EXPECT_EQ(onPattern(list), "010");
    EXPECT_EQ(chosen.values, std::vector<std::string>{values[1]});

    // A click on the item that is on keeps it on and announces it again.
    EXPECT_TRUE(sendClick(second.x, second.y));
    EXPECT_EQ(onPattern(list), "010");
    EXPECT_EQ(chosen.values, (std::vector<std::string>{values[1], values[1]}));

    const ofVec3f third = itemPoint(list, 2);
    sendClick(third.x, third.y);
    EXPECT_EQ(onPattern(list), "001");
    EXPECT_EQ(chosen.values.size(), 3u);
}

TEST_F(RadioListClicks, TogglesThatWereNeverDrawnIgnoreClicks) {
    RadioList list;
    list.setup("Images", labels, values);
    list.setPosition(20.0f, 20.0f);
    Chosen chosen(list);
    const ofVec3f first = itemPoint(list, 0);
    // The press is not consumed, so it would go on to the application.
    EXPECT_FALSE(sendClick(first.x, first.y));
    EXPECT_EQ(onPattern(list), "000");
    EXPECT_TRUE(chosen.values.empty());
}

TEST_F(RadioListClicks, RebuiltTogglesAnswerClicksAndDisabledOnesAreGone) {
    RadioList list;
    list.setup("Videos", labels, values);
    list.setPosition(250.0f, 20.0f);
    Chosen chosen(list);
    // The output is captured only to keep the item count that enable() prints out of the test log.
    captureStdout([&] { list.enable(); });
    // Enabling made new toggles, and these too have to be drawn before they answer a click.
    list.draw();
    const ofVec3f third = itemPoint(list, 2);
    sendClick(third.x, third.y);
    EXPECT_EQ(onPattern(list), "001");
    EXPECT_EQ(chosen.values, std::vector<std::string>{values[2]});

    list.disable();
    // The same point was hit a moment ago, so only the deleted toggles can explain why the press
    // is now left unconsumed.
    EXPECT_FALSE(sendClick(third.x, third.y)) << "no toggle is left to take the press";
    EXPECT_EQ(chosen.values.size(), 1u);
}

} // namespace
