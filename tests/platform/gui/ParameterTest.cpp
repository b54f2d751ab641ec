// The GUI parameter: one stored value shared by handles, and its change event.
#include <string>

#include <gtest/gtest.h>

#include "GuiTestSupport.h"
#include "ofParameter.h"

namespace {

using gui_test::ValueListener;

// Equal values could also come from copying, so the test compares the addresses of the stored
// values as well.
TEST(GuiParameter, CopiesAreHandlesToOneStoredValueAndName) {
    ofParameter<bool> original("Shown", false);
    ofParameter<bool> copy(original);
    ofParameter<bool> assigned;
    // Assigning a parameter makes this handle share the other's value, while assigning a plain
    // bool, as below, writes into the shared value.
    assigned = original;

    copy = true;
    EXPECT_TRUE(original.get());
    EXPECT_TRUE(assigned.get());
    EXPECT_EQ(&original.get(), &copy.get());
    EXPECT_EQ(&original.get(), &assigned.get());
    EXPECT_TRUE(assigned.isReferenceTo(original));

    assigned.setName("Hidden");
    EXPECT_EQ(original.getName(), "Hidden");

    ofParameter<bool> other("Other", false);
    EXPECT_FALSE(other.isReferenceTo(original));
    // The handle gives up its own false value here, and so reads true afterwards.
    other.makeReferenceTo(original);
    EXPECT_TRUE(other.get()) << "after makeReferenceTo the handle shows the shared value";
    EXPECT_TRUE(static_cast<bool>(other)) << "conversion to the value";
}

// The inner scope destroys the creating handle before the value is read, so the remaining handle
// alone must keep value and name alive.
TEST(GuiParameter, TheValueOutlivesTheHandleThatCreatedIt) {
    ofParameter<std::string> kept;
    {
        ofParameter<std::string> created("Path", std::string("a.png"));
        kept = created;
    }
    EXPECT_EQ(kept.get(), "a.png");
    EXPECT_EQ(kept->size(), 5u);
    EXPECT_EQ(kept.getName(), "Path");
}

// One listener serves two parameters and gets no sender, only a reference to the value. That
// reference must therefore be the stored value itself and not a temporary copy.
TEST(GuiParameter, ListenersGetTheOneStoredValueWhicheverHandleSetsIt) {
    ofParameter<bool> first("first", false);
    ofParameter<bool> second("second", false);
    ofParameter<bool> firstCopy(first);
    ValueListener listener;
    first.addListener(&listener, &ValueListener::onChanged);
    second.addListener(&listener, &ValueListener::onChanged);

    // The listener was added through another handle, so registrations belong to the shared state
    // and not to the handle used.
    firstCopy = true;
    EXPECT_EQ(listener.calls, 1);
    EXPECT_EQ(listener.lastAddress, &first.get()) << "a listener tells parameters apart by the value's address";
    EXPECT_TRUE(listener.lastValue);

    second.set(true);
    EXPECT_EQ(listener.calls, 2);
    EXPECT_EQ(listener.lastAddress, &second.get());
    EXPECT_NE(&first.get(), &second.get());
}

TEST(GuiParameter, EverySetNotifiesEvenWithoutChangeButQuietSetDoesNot) {
    ofParameter<bool> value("on", true);
    ValueListener listener;
    value.addListener(&listener, &ValueListener::onChanged);
    value = true;
    value.set(true);
    EXPECT_EQ(listener.calls, 2) << "setting the value it already holds still notifies";
    value.setWithoutEventNotifications(false);
    EXPECT_EQ(listener.calls, 2);
    EXPECT_FALSE(value.get());
    // Name and value are set in one call, which raises a single notification.
    value.set("renamed", true);
    EXPECT_EQ(listener.calls, 3);
    EXPECT_EQ(value.getName(), "renamed");
}

// A registration is identified by object, method and priority together. The second identical one
// replaces the first, so the next set makes one call and not two.
TEST(GuiParameter, RemovalNeedsTheRegistrationsPriorityAndWorksThroughTheFreeFunctions) {
    ofParameter<bool> value;
    ValueListener listener;
    ofAddListener(value, &listener, &ValueListener::onChanged, OF_EVENT_ORDER_AFTER_APP);
    ofAddListener(value, &listener, &ValueListener::onChanged, OF_EVENT_ORDER_AFTER_APP);
    EXPECT_EQ(value.getNumListeners(), 1u) << "registering again replaces";

    value.removeListener(&listener, &ValueListener::onChanged, OF_EVENT_ORDER_APP);
    value = true;
    EXPECT_EQ(listener.calls, 1) << "a removal at another priority removes nothing";

    ofRemoveListener(value, &listener, &ValueListener::onChanged, OF_EVENT_ORDER_AFTER_APP);
    value = false;
    EXPECT_EQ(listener.calls, 1);
    EXPECT_EQ(value.getNumListeners(), 0u);
}

TEST(GuiParameter, AnUntypedParameterCastsBackToTheSameHandle) {
    ofParameter<bool> value("typed", false);
    // A reference to the base type, not a copy, so the cast must lead back to the very same stored
    // value.
    ofAbstractParameter& untyped = value;
    EXPECT_EQ(untyped.getName(), "typed");
    EXPECT_EQ(&untyped.cast<bool>().get(), &value.get());
    untyped.setName("renamed");
    EXPECT_EQ(value.getName(), "renamed");
}

} // namespace
