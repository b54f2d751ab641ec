/*
 * Checks the event and message system through its public functions: listeners are registered on an
 * event at a priority, a notification runs them, and the recorded calls are compared with the
 * expected order or count. Small listener structs keep the evidence, either as names in a shared
 * list or as counters. The tests cover ordering, replacement, removal, stopping a pass, changing
 * an event while it notifies, and access from a second thread. A registration is identified by
 * listener, method and priority, so removals must repeat the priority used when adding. Tests that
 * use the process-wide events remove their listeners before the local objects go away.
 */
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "ofEvent.h"
#include "ofEvents.h"

namespace {

using Calls = std::vector<std::string>;

/// A named listener that records each call in a shared list.
struct Recorder {
    // The initializers read the parameters, which hide the members of the same name; `calls` binds
    // to the test's own list, so several recorders write into one sequence.
    Recorder(std::string name, Calls& calls) : name(std::move(name)), calls(calls) {}
    void onInt(int&) { calls.push_back(name); }
    std::string name;
    // A reference, so the list must outlive the recorder; the tests declare the list first for
    // that reason.
    Calls& calls;
};

// Puts a comma before each name except the first, so {"a", "b"} gives "a,b" and an empty list
// gives "", which the tests read as "nobody was called".
std::string joined(const Calls& calls) {
    std::string text;
    for (const std::string& call : calls) text += (text.empty() ? "" : ",") + call;
    return text;
}

TEST(CoreEvent, ListenersRunInAscendingPriorityThenRegistrationOrder) {
    Calls calls;
    // Registration below deliberately differs from the expected order, so a plain first-come order
    // would fail the check.
    Recorder lateA("lateA", calls), early("early", calls), app("app", calls), lateB("lateB", calls),
        earlyB("earlyB", calls);
    ofEvent<int> event;
    ofAddListener(event, &lateA, &Recorder::onInt, OF_EVENT_ORDER_AFTER_APP);
    ofAddListener(event, &early, &Recorder::onInt, OF_EVENT_ORDER_BEFORE_APP);
    ofAddListener(event, &app, &Recorder::onInt, OF_EVENT_ORDER_APP);
    ofAddListener(event, &lateB, &Recorder::onInt); // default priority: after the application
    ofAddListener(event, &earlyB, &Recorder::onInt, OF_EVENT_ORDER_BEFORE_APP);
    int value = 0;
    // These listeners return void and so cannot stop the pass, which is why the result is false.
    EXPECT_FALSE(ofNotifyEvent(event, value));
    EXPECT_EQ(joined(calls), "early,earlyB,app,lateA,lateB");
    // Other tests pass 0, 100 and 200 as plain numbers; these checks tie those literals to the
    // named constants.
    EXPECT_EQ(OF_EVENT_ORDER_BEFORE_APP, 0);
    EXPECT_EQ(OF_EVENT_ORDER_APP, 100);
    EXPECT_EQ(OF_EVENT_ORDER_AFTER_APP, 200);
}

TEST(CoreEvent, RegisteringTheSameListenerAgainReplacesTheOldRegistration) {
    Calls calls;
    Recorder a("a", calls), b("b", calls);
    ofEvent<int> event;
    ofAddListener(event, &a, &Recorder::onInt, 0);
    ofAddListener(event, &b, &Recorder::onInt, 100);
    // Moves `a` from 0 to 200. Had the first registration survived, the pass would give "a,b,a"
    // and the size would be 3.
    ofAddListener(event, &a, &Recorder::onInt, 200);
    int value = 0;
    ofNotifyEvent(event, value);
    EXPECT_EQ(joined(calls), "b,a") << "a is called once, at its new priority";
    EXPECT_EQ(event.size(), 2u);

    // The old priority no longer names a registration; the new one does.
    calls.clear();
    ofRemoveListener(event, &a, &Recorder::onInt, 0);
    ofNotifyEvent(event, value);
    EXPECT_EQ(joined(calls), "b,a");
    calls.clear();
    ofRemoveListener(event, &a, &Recorder::onInt, 200);
    ofNotifyEvent(event, value);
    EXPECT_EQ(joined(calls), "b");

    // At the same priority it moves behind the others of that priority.
    Recorder c("c", calls);
    // `b` is still registered at 100, so adding `a` and `c` gives b, a, c; adding `b` again at the
    // same priority then moves it to the end.
    ofAddListener(event, &a, &Recorder::onInt, 100);
    ofAddListener(event, &c, &Recorder::onInt, 100);
    ofAddListener(event, &b, &Recorder::onInt, 100);
    calls.clear();
    ofNotifyEvent(event, value);
    EXPECT_EQ(joined(calls), "a,c,b");
    EXPECT_EQ(event.size(), 3u);
}

TEST(CoreEvent, RemovalNeedsTheSamePriorityAndIsANoOpOtherwise) {
    Calls calls;
    Recorder a("a", calls), stranger("stranger", calls);
    ofEvent<int> event;
    ofAddListener(event, &a, &Recorder::onInt, 100);
    // Two near misses: the right listener at the wrong priority, then the right priority with an
    // object that was never registered. Neither may disturb `a`.
    ofRemoveListener(event, &a, &Recorder::onInt, 200);
    ofRemoveListener(event, &stranger, &Recorder::onInt, 100);
    int value = 0;
    ofNotifyEvent(event, value);
    EXPECT_EQ(joined(calls), "a");

    calls.clear();
    ofRemoveListener(event, &a, &Recorder::onInt, 100);
    ofRemoveListener(event, &a, &Recorder::onInt, 100); // again: nothing left to remove
    ofNotifyEvent(event, value);
    EXPECT_EQ(joined(calls), "");
    EXPECT_EQ(event.size(), 0u);
}

/// Listeners that change the event they are called by.
struct Editor {
    // The methods below use fixed priorities, so a test must register the editor's `removeSelf` at
    // 100 and have `other` at 200 for the removals to match.
    ofEvent<int>* event = nullptr;
    Calls* calls = nullptr;
    Recorder* other = nullptr;
    void removeSelf(int&) {
        calls->push_back("removeSelf");
        ofRemoveListener(*event, this, &Editor::removeSelf, 100);
    }
    void removeOther(int&) {
        calls->push_back("removeOther");
        ofRemoveListener(*event, other, &Recorder::onInt, 200);
    }
    void addOther(int&) {
        calls->push_back("addOther");
        ofAddListener(*event, other, &Recorder::onInt, 200);
    }
};

TEST(CoreEvent, ListenerRemovingItselfDuringNotificationIsNotCalledAgain) {
    Calls calls;
    ofEvent<int> event;
    Recorder later("later", calls);
    // `other` stays null because `removeSelf` never uses it.
    Editor editor{&event, &calls, nullptr};
    ofAddListener(event, &editor, &Editor::removeSelf, 100);
    ofAddListener(event, &later, &Recorder::onInt, 200);
    int value = 0;
    // The first pass yields removeSelf and later, the second only later. This also shows that
    // removing the current listener does not make the pass skip the next one.
    ofNotifyEvent(event, value);
    ofNotifyEvent(event, value);
    EXPECT_EQ(joined(calls), "removeSelf,later,later");
}

TEST(CoreEvent, ListenerRemovedByAnEarlierOneIsNotCalledLaterInThatPass) {
    Calls calls;
    ofEvent<int> event;
    Recorder victim("victim", calls);
    Editor editor{&event, &calls, &victim};
    // The editor at 100 runs before the victim at 200, so the victim is already unregistered when
    // its turn would come.
    ofAddListener(event, &editor, &Editor::removeOther, 100);
    ofAddListener(event, &victim, &Recorder::onInt, 200);
    int value = 0;
    ofNotifyEvent(event, value);
    EXPECT_EQ(joined(calls), "removeOther");
}

TEST(CoreEvent, ListenerAddedDuringNotificationIsFirstCalledByTheNextPass) {
    Calls calls;
    ofEvent<int> event;
    Recorder added("added", calls);
    Editor editor{&event, &calls, &added};
    // The new listener goes in at 200, behind the editor at 100, so a pass that picked up
    // additions at once would reach it in the first round.
    ofAddListener(event, &editor, &Editor::addOther, 100);
    int value = 0;
    ofNotifyEvent(event, value);
    EXPECT_EQ(joined(calls), "addOther");
    calls.clear();
    ofNotifyEvent(event, value);
    EXPECT_EQ(joined(calls), "addOther,added") << "adding again replaced, so 'added' runs once";
}

struct Stopper {
    bool stop = false;
    int calls = 0;
    // The return value decides whether the pass goes on: true ends it, false lets later listeners
    // run.
    bool onInt(int&) {
        ++calls;
        return stop;
    }
};

TEST(CoreEvent, BoolListenerReturningTrueStopsTheRestOfThePass) {
    Calls calls;
    Stopper stopper;
    Recorder after("after", calls);
    ofEvent<int> event;
    ofAddListener(event, &stopper, &Stopper::onInt, OF_EVENT_ORDER_BEFORE_APP);
    ofAddListener(event, &after, &Recorder::onInt, OF_EVENT_ORDER_APP);
    int value = 0;
    EXPECT_FALSE(ofNotifyEvent(event, value));
    EXPECT_EQ(joined(calls), "after");
    // The list is not cleared between the two passes, so a second call of the later listener would
    // show as "after,after".
    stopper.stop = true;
    EXPECT_TRUE(ofNotifyEvent(event, value)) << "notify reports that the pass was stopped";
    EXPECT_EQ(joined(calls), "after") << "the later listener was not called";
    EXPECT_EQ(stopper.calls, 2);
}

struct SenderProbe {
    // Starts as neither null nor the address of a real object, so a listener that never ran cannot
    // be mistaken for one that received a null sender.
    const void* sender = reinterpret_cast<const void*>(1);
    int received = 0;
    void withSender(const void* from, int& args) {
        sender = from;
        received = args;
        args = 99; // listeners receive the caller's object, not a copy
    }
    void withSenderVoid(const void* from) { sender = from; }
};

TEST(CoreEvent, SenderAndArgumentsReachTheListener) {
    SenderProbe probe;
    ofEvent<int> event;
    ofAddListener(event, &probe, &SenderProbe::withSender);
    int value = 5;
    int senderObject = 0;
    ofNotifyEvent(event, value, &senderObject);
    EXPECT_EQ(probe.sender, &senderObject);
    EXPECT_EQ(probe.received, 5);
    EXPECT_EQ(value, 99);

    // The listener left 99 in `value`, so it is set again before the pass without a sender.
    value = 6;
    ofNotifyEvent(event, value);
    EXPECT_EQ(probe.sender, nullptr) << "without a sender the listener gets null";

    // A const argument is copied: the listener runs, the caller's value stays.
    const int constant = 7;
    ofNotifyEvent(event, constant, &senderObject);
    EXPECT_EQ(probe.received, 7);
    EXPECT_EQ(constant, 7);

    // A void event has no argument, so a listener that wants the sender takes just the pointer.
    ofEvent<void> voidEvent;
    ofAddListener(voidEvent, &probe, &SenderProbe::withSenderVoid);
    ofNotifyEvent(voidEvent, &senderObject);
    EXPECT_EQ(probe.sender, &senderObject);
    ofNotifyEvent(voidEvent);
    EXPECT_EQ(probe.sender, nullptr);
}

struct VoidListener {
    int plain = 0;
    int stopping = 0;
    void onPlain() { ++plain; }
    bool onStopping() {
        ++stopping;
        return true;
    }
};

// Lives outside any object because a free function has no instance to count in; the test resets it
// first so that repeated runs in one process start from zero.
int freeCalls = 0;
void freeListener(int& value) { freeCalls += value; }

TEST(CoreEvent, VoidEventsAndFreeFunctionsFollowTheSameRules) {
    VoidListener listener;
    VoidListener blocked;
    ofEvent<void> event;
    ofAddListener(event, &listener, &VoidListener::onPlain, 0);
    // Two methods of one object are separate registrations: both run in the first pass, and
    // removing `onStopping` later leaves `onPlain` in place.
    ofAddListener(event, &listener, &VoidListener::onStopping, 100);
    ofAddListener(event, &blocked, &VoidListener::onPlain, 200);
    EXPECT_TRUE(ofNotifyEvent(event));
    EXPECT_EQ(listener.plain, 1);
    EXPECT_EQ(listener.stopping, 1);
    EXPECT_EQ(blocked.plain, 0);
    ofRemoveListener(event, &listener, &VoidListener::onStopping, 100);
    EXPECT_FALSE(ofNotifyEvent(event));
    EXPECT_EQ(blocked.plain, 1);

    freeCalls = 0;
    ofEvent<int> intEvent;
    ofAddListener(intEvent, &freeListener, 100);
    ofAddListener(intEvent, &freeListener, 100); // replaces itself
    int value = 2;
    // Each delivered call adds 2, so the total is 2 after this pass; a duplicate registration
    // would have made it 4.
    ofNotifyEvent(intEvent, value);
    EXPECT_EQ(freeCalls, 2);
    ofRemoveListener(intEvent, &freeListener, 0); // wrong priority: no-op
    ofNotifyEvent(intEvent, value);
    EXPECT_EQ(freeCalls, 4);
    ofRemoveListener(intEvent, &freeListener, 100);
    ofNotifyEvent(intEvent, value);
    EXPECT_EQ(freeCalls, 4);
}

struct BaseListener {
    int calls = 0;
    void onInt(int&) { ++calls; }
};
// Has data so that it takes up room ahead of the second base; the two base subobjects then have
// different addresses.
struct Padding {
    int padding[4] = {};
};
// The base sits at an offset inside the derived object.
struct DerivedListener : Padding, BaseListener {};

TEST(CoreEvent, DerivedObjectCanRegisterAMethodOfItsBase) {
    DerivedListener derived;
    ofEvent<int> event;
    // The pointer has the derived type while the method belongs to the base, so the call must
    // reach the base subobject for `calls` to change.
    ofAddListener(event, &derived, &BaseListener::onInt, 100);
    int value = 0;
    ofNotifyEvent(event, value);
    EXPECT_EQ(derived.calls, 1);
    // This pointer differs in value from `&derived` because of the padding, yet it must still
    // match the registration made through the derived pointer.
    ofRemoveListener(event, static_cast<BaseListener*>(&derived), &BaseListener::onInt, 100);
    ofNotifyEvent(event, value);
    EXPECT_EQ(derived.calls, 1) << "removal through the base pointer names the same registration";
}

TEST(CoreEvent, CopiedEventStartsWithoutListeners) {
    Calls calls;
    Recorder a("a", calls);
    ofEvent<int> event;
    ofAddListener(event, &a, &Recorder::onInt);
    ofEvent<int> copy(event);
    int value = 0;
    // Notifying the copy must not reach `a`; the later pass on the original shows that copying
    // left its listeners alone.
    ofNotifyEvent(copy, value);
    EXPECT_EQ(copy.size(), 0u);
    EXPECT_EQ(joined(calls), "");
    ofNotifyEvent(event, value);
    EXPECT_EQ(joined(calls), "a");
}

/// A listener that blocks the notifying thread until released.
struct Gate {
    // Guards both flags. One condition variable serves both directions: the listener announces
    // `entered`, the test announces `released`.
    std::mutex lock;
    std::condition_variable changed;
    bool entered = false;
    bool released = false;
    void onInt(int&) {
        std::unique_lock<std::mutex> guard(lock);
        entered = true;
        changed.notify_all();
        // Waiting gives up the mutex, which lets the test take it and set `released`. The
        // predicate covers spurious wakeups and a release that came before the wait.
        changed.wait(guard, [this] { return released; });
    }
};

struct Counter {
    // Atomic because the notifying thread may differ from the one that reads the count.
    std::atomic<int> calls{0};
    void onInt(int&) { ++calls; }
};

TEST(CoreEvent, ListenerAddedFromAnotherThreadWhileNotifyingDoesNotWaitForThePass) {
    ofEvent<int> event;
    Gate gate;
    Counter added;
    ofAddListener(event, &gate, &Gate::onInt, 0);
    std::thread notifier([&] {
        int value = 0;
        ofNotifyEvent(event, value);
    });
    {
        // Waits until the pass is really inside the gate; the flag makes this work even if the
        // listener got there first.
        std::unique_lock<std::mutex> guard(gate.lock);
        gate.changed.wait(guard, [&] { return gate.entered; });
    }
    // The notifier is parked inside the gate: adding must not wait for it.
    ofAddListener(event, &added, &Counter::onInt, 100);
    EXPECT_EQ(event.size(), 2u);
    {
        // The gate opens only after the add and the size check have returned, so an add that
        // waited for the pass would hang the test here.
        std::lock_guard<std::mutex> guard(gate.lock);
        gate.released = true;
    }
    gate.changed.notify_all();
    // Joining ends the pass before the count is read, so a zero cannot merely mean that the
    // listener's turn had not come yet.
    notifier.join();
    EXPECT_EQ(added.calls.load(), 0) << "a listener added during a pass waits for the next one";

    ofRemoveListener(event, &gate, &Gate::onInt, 0);
    int value = 0;
    ofNotifyEvent(event, value);
    EXPECT_EQ(added.calls.load(), 1);
}

TEST(CoreEvent, AddingAndRemovingOnAnotherThreadLeavesOtherListenersIntact) {
    ofEvent<int> event;
    Counter steady;
    ofAddListener(event, &steady, &Counter::onInt, 100);
    std::atomic<bool> done{false};
    // Built in place at its final size, since a struct with an atomic member can be neither copied
    // nor moved.
    std::vector<Counter> churn(8);
    std::thread editor([&] {
        int round = 0;
        while (!done.load()) {
            Counter& counter = churn[round++ % churn.size()];
            // `round` has already been incremented, so the first turn adds counter 0 at 100 and
            // the removal below names 0. The two priorities always differ, so that removal does
            // not undo the add; the entry stays until it is replaced or swept.
            ofAddListener(event, &counter, &Counter::onInt, round % 3 * 100);
            ofRemoveListener(event, &counter, &Counter::onInt, (round - 1) % 3 * 100);
            // Every sixteen rounds, each counter is removed at all three possible priorities, so
            // the event shrinks again as well as growing.
            if (round % 16 == 0) {
                for (Counter& c : churn) {
                    for (int priority : {0, 100, 200}) ofRemoveListener(event, &c, &Counter::onInt, priority);
                }
            }
        }
    });
    const int passes = 20000;
    int value = 0;
    for (int i = 0; i < passes; ++i) ofNotifyEvent(event, value);
    done = true;
    editor.join();
    // The steady listener must be called exactly once per pass, neither skipped nor repeated while
    // its neighbours change.
    EXPECT_EQ(steady.calls.load(), passes);
    // How often a churned counter runs depends on timing, but one pass may call it at most once,
    // even if it is registered again meanwhile.
    for (const Counter& counter : churn) EXPECT_LE(counter.calls.load(), passes);
}

struct MessageLog {
    std::vector<std::string> received;
    void onMessage(ofMessage& message) {
        received.push_back(message.message);
        // Sends from inside a dispatch. The answer has different text, so it does not trigger
        // another one.
        if (message.message == "echo") ofSendMessage("reply");
    }
};

TEST(CoreMessages, QueuedMessagesArriveInOrderOnlyWhenDispatched) {
    MessageLog log;
    ofAddListener(ofEvents().messageEvent, &log, &MessageLog::onMessage);
    ofSendMessage("first");
    std::thread sender([] { ofSendMessage(ofMessage("from a thread")); });
    // Joining before the next send fixes the queue order, so "from a thread" is certain to come
    // before "last".
    sender.join();
    ofSendMessage(std::string("last"));
    EXPECT_TRUE(log.received.empty()) << "sending only queues";

    ofDispatchMessages();
    EXPECT_EQ(log.received, (std::vector<std::string>{"first", "from a thread", "last"}));
    ofDispatchMessages();
    EXPECT_EQ(log.received.size(), 3u) << "each message is delivered once";

    // A message sent by a listener during dispatch waits for the next dispatch.
    log.received.clear();
    ofSendMessage("echo");
    ofDispatchMessages();
    EXPECT_EQ(log.received, (std::vector<std::string>{"echo"}));
    ofDispatchMessages();
    EXPECT_EQ(log.received, (std::vector<std::string>{"echo", "reply"}));
    // The message event outlives this test, so the listener must be removed before `log` is
    // destroyed.
    ofRemoveListener(ofEvents().messageEvent, &log, &MessageLog::onMessage);
}

TEST(CoreEvent, CoreEventsAreOneSharedSet) {
    EXPECT_EQ(&ofEvents(), &ofEvents());
    ofEvent<ofEventArgs>& update = ofEvents().update;
    struct UpdateListener {
        int calls = 0;
        void onUpdate(ofEventArgs&) { ++calls; }
    } listener;
    ofAddListener(update, &listener, &UpdateListener::onUpdate, OF_EVENT_ORDER_AFTER_APP);
    ofEventArgs args;
    // Registration went through the `update` reference and notification through a fresh
    // `ofEvents()` call, so the count shows that both reach the same event.
    ofNotifyEvent(ofEvents().update, args);
    ofRemoveListener(ofEvents().update, &listener, &UpdateListener::onUpdate, OF_EVENT_ORDER_AFTER_APP);
    ofNotifyEvent(ofEvents().update, args);
    // One call from the first pass and none after removal; the removal also keeps the shared event
    // from holding a pointer to a local object.
    EXPECT_EQ(listener.calls, 1);
}

} // namespace
