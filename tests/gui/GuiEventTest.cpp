// The event records the widgets and modes exchange, and the widget interface.

#include <string>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "ofEvent.h"
#include "ofMouseEventArgs.h"

#include "gui/GuiBackgroundEvent.h"
#include "gui/GuiBaseWidget.h"
#include "gui/GuiEvent.h"
#include "gui/GuiJointEvent.h"
#include "gui/GuiSurfaceEvent.h"
#include "gui/GuiWidgetEvent.h"

namespace {

using ofx::velmora::BaseSurface;
using ofx::velmora::GuiBackgroundEvent;
using ofx::velmora::GuiBaseWidget;
using ofx::velmora::GuiEvent;
using ofx::velmora::GuiJointEvent;
using ofx::velmora::GuiSurfaceEvent;
using ofx::velmora::GuiWidgetEvent;

/// The smallest widget: does nothing, keeps the base's scale.
class PlainWidget : public GuiBaseWidget {
public:
    // getScale() is not overridden, so a call reaches the inherited version. The empty bodies make
    // the class concrete; the interface itself is abstract and cannot be instantiated.
    void setup() override {}
    void update() override {}
    void draw() override {}
    void onMousePressed(ofMouseEventArgs&) override {}
    void onMouseReleased(ofMouseEventArgs&) override {}
    void onMouseDragged(ofMouseEventArgs&) override {}
    bool inside(float, float) override { return false; }
};

/// A widget that stands for a scale, as the scale handle does.
class ScalingWidget : public PlainWidget {
public:
    // 1.75 differs from the inherited 0 and is exact in binary, so it can be compared with plain
    // equality.
    float getScale() override { return 1.75f; }
};

/// Receives one kind of record at the system's priority and keeps what it got.
template <typename Record>
struct Receiver {
    // Holds copies, so the result stays usable after the event and the record that was sent are
    // gone.
    std::vector<Record> received;
    void onEvent(Record& record) { received.push_back(record); }
};

// Works on its own copy of the record, because listeners take a non-const reference and
// ofNotifyEvent needs an lvalue to hand them. One notification to one listener should give a
// vector of size 1.
template <typename Record>
std::vector<Record> sendThroughEvent(Record record) {
    ofEvent<Record> event;
    Receiver<Record> receiver;
    ofAddListener(event, &receiver, &Receiver<Record>::onEvent, 200);
    ofNotifyEvent(event, record);
    // Must come before the function returns: locals are destroyed in reverse order, so the
    // receiver dies before the event and would leave it holding a dangling listener.
    ofRemoveListener(event, &receiver, &Receiver<Record>::onEvent, 200);
    return receiver.received;
}

::testing::AssertionResult sameMouseEvent(const ofMouseEventArgs& actual, const ofMouseEventArgs& expected) {
    // The floats are compared with == because a record should hold an exact copy; no arithmetic
    // happens between building the record and reading it back.
    if (actual.x == expected.x && actual.y == expected.y && actual.type == expected.type &&
        actual.button == expected.button && actual.scrollX == expected.scrollX &&
        actual.scrollY == expected.scrollY && actual.modifiers == expected.modifiers) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "mouse event (" << actual.x << ", " << actual.y << ") type "
                                         << actual.type << " button " << actual.button << " scroll "
                                         << actual.scrollX << ", " << actual.scrollY << " modifiers "
                                         << actual.modifiers << " differs from the one the record was built from";
}

TEST(GuiEventRecords, CarryTheWholeMouseEventAndTheirOwnFieldThroughAnEvent) {
    struct Row {
        std::string name;
        ofMouseEventArgs::Type type;
        // The number is written out besides the enumerator, so renumbering the enum fails here
        // even though both sides of sameMouseEvent() would change together.
        int expectedTypeNumber;
    };
    const std::vector<Row> rows = {
        {"press", ofMouseEventArgs::Pressed, 0},
        {"release", ofMouseEventArgs::Released, 2},
        {"drag", ofMouseEventArgs::Dragged, 3},
    };
    // Only the address matters to the records; nothing is dereferenced.
    alignas(16) static unsigned char surfaceStorage[16];
    BaseSurface* surface = reinterpret_cast<BaseSurface*>(surfaceStorage);
    PlainWidget widget;

    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Position, button, modifiers and the scroll values below are non-zero, so a field that a
        // record dropped or reset to zero would fail the comparison.
        ofMouseEventArgs args(row.type, 321.5f, 654.25f, OF_MOUSE_BUTTON_RIGHT, 5);
        args.scrollX = -1.5f;
        args.scrollY = 2.5f;

        const auto joints = sendThroughEvent(GuiJointEvent{args, 3});
        // ASSERT rather than EXPECT: element 0 is read next, and going on with an empty vector
        // would be undefined behaviour.
        ASSERT_EQ(joints.size(), 1u);
        EXPECT_TRUE(sameMouseEvent(joints[0].args, args));
        EXPECT_EQ(static_cast<int>(joints[0].args.type), row.expectedTypeNumber);
        EXPECT_EQ(joints[0].jointIndex, 3);

        const auto surfaces = sendThroughEvent(GuiSurfaceEvent{args, surface});
        ASSERT_EQ(surfaces.size(), 1u);
        EXPECT_TRUE(sameMouseEvent(surfaces[0].args, args));
        EXPECT_EQ(surfaces[0].surface, surface);

        const auto backgrounds = sendThroughEvent(GuiBackgroundEvent{args});
        ASSERT_EQ(backgrounds.size(), 1u);
        EXPECT_TRUE(sameMouseEvent(backgrounds[0].args, args));

        const auto widgetEvents = sendThroughEvent(GuiWidgetEvent{args});
        ASSERT_EQ(widgetEvents.size(), 1u);
        EXPECT_TRUE(sameMouseEvent(widgetEvents[0].args, args));

        const auto guiEvents = sendThroughEvent(GuiEvent{args, &widget});
        ASSERT_EQ(guiEvents.size(), 1u);
        EXPECT_TRUE(sameMouseEvent(guiEvents[0].args, args));
        EXPECT_EQ(guiEvents[0].widget, &widget);
    }
}

TEST(GuiEventRecords, DefaultConstructedRecordsPointAtNothing) {
    // Index 0 could name a joint, so "no joint" needs a value outside the range, whereas the
    // pointers below can use null.
    EXPECT_EQ(GuiJointEvent().jointIndex, -1);
    EXPECT_EQ(GuiSurfaceEvent().surface, nullptr);
    EXPECT_EQ(GuiEvent().widget, nullptr);
}

TEST(GuiBaseWidget, ScaleIsZeroUnlessAWidgetOverridesIt) {
    static_assert(std::is_abstract<GuiBaseWidget>::value, "the widget interface has pure operations");
    // Both checks run at compile time. Without a virtual destructor, deleting a widget through a
    // GuiBaseWidget pointer is undefined behaviour, so whoever owns a widget must know its
    // concrete type.
    static_assert(!std::has_virtual_destructor<GuiBaseWidget>::value,
                  "widgets are held by value, never deleted through the interface");
    PlainWidget plain;
    ScalingWidget scaling;
    GuiBaseWidget& plainBase = plain;
    GuiBaseWidget& scalingBase = scaling;
    EXPECT_EQ(plainBase.getScale(), 0.0f);
    EXPECT_EQ(scalingBase.getScale(), 1.75f);
}

} // namespace
