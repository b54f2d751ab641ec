// Keyboard and mouse input delivered to the real window by xdotool, on a
// private X server, and the records that reach the application.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "RecordingApp.h"
#include "XdotoolScript.h"
#include "ofEvents.h"

namespace {

using velmora_test::Journal;
using velmora_test::RecordingApp;
using velmora_test::XdotoolScript;

using Input = velmora_test::OwnWindowTest;

std::string describe(const std::vector<Journal::Key>& keys) {
    std::string text;
    for (const Journal::Key& key : keys) text += (key.pressed ? " +" : " -") + std::to_string(key.key);
    return text;
}

/// Runs `app` with `script` started at the first frame.
int runWithScript(RecordingApp* app, XdotoolScript& script) {
    app->onUpdate = [&script] { script.start(); };
    return ofRunApp(app);
}

TEST_F(Input, KeysArriveAsCharactersAndCodesAndEscapeCloses) {
    Journal journal;
    XdotoolScript script(velmora_test::uniqueTitle(),
                         "xdotool key a shift+f Left Up Right Down BackSpace Tab Return Escape");
    EXPECT_EQ(runWithScript(new RecordingApp(journal), script), 0);
    ASSERT_FALSE(journal.timedOut) << "the window did not close; keys seen:" << describe(journal.keys);
    EXPECT_EQ(script.result(), 0);

    std::vector<int> pressed;
    std::vector<int> released;
    for (const Journal::Key& key : journal.keys) (key.pressed ? pressed : released).push_back(key.key);
    const std::vector<int> expectedPressed = {'a', 1, 0xE60, 'F', 0xE00C, 0xE00D, 0xE00E, 0xE00F, 8, 9, 13, 27};
    // xdotool lets shift go before the F; the F still goes up with the code it
    // was pressed with.
    const std::vector<int> expectedReleased = {'a', 1, 0xE60, 'F', 0xE00C, 0xE00D, 0xE00E, 0xE00F, 8, 9, 13};
    EXPECT_EQ(pressed, expectedPressed) << describe(journal.keys);
    // The escape release may come in the same batch as its press.
    if (released.size() == expectedReleased.size() + 1 && released.back() == 27) released.pop_back();
    EXPECT_EQ(released, expectedReleased) << describe(journal.keys);
    // The escape press reached the application and ended the run (the
    // script's last key); the run did not end by timing out.
}

/// Records the repeat flag of each key press.
class RepeatApp : public RecordingApp {
public:
    using RecordingApp::RecordingApp;
    std::vector<bool>* repeats = nullptr;
    using RecordingApp::keyPressed;
    void keyPressed(ofKeyEventArgs& args) override {
        repeats->push_back(args.isRepeat);
        ofBaseApp::keyPressed(args); // on to the int form
    }
};

TEST_F(Input, HeldKeyRepeatsAsPresses) {
    Journal journal;
    std::vector<bool> repeats;
    // The X server's own auto-repeat starts after 660 ms, then 25 per second.
    XdotoolScript script(velmora_test::uniqueTitle(), "xdotool keydown b; sleep 1.2; xdotool keyup b; xdotool key Escape");
    auto* app = new RepeatApp(journal);
    app->repeats = &repeats;
    runWithScript(app, script);
    ASSERT_FALSE(journal.timedOut) << describe(journal.keys);

    std::vector<int> bPresses;
    int bReleases = 0;
    for (const Journal::Key& key : journal.keys) {
        if (key.key != 'b') continue;
        if (key.pressed) {
            bPresses.push_back(key.key);
        } else {
            ++bReleases;
        }
    }
    ASSERT_GE(bPresses.size(), 3u) << "a held key repeats:" << describe(journal.keys);
    EXPECT_EQ(bReleases, 1) << "one release at the end";
    ASSERT_GE(repeats.size(), bPresses.size());
    EXPECT_FALSE(repeats[0]) << "the first press is no repeat";
    for (size_t i = 1; i < bPresses.size(); ++i) EXPECT_TRUE(repeats[i]) << "press " << i;
}

std::string describe(const std::vector<Journal::Mouse>& mouse) {
    std::string text;
    for (const Journal::Mouse& m : mouse) {
        text += " " + m.what + "(" + std::to_string(m.x) + "," + std::to_string(m.y) + "," +
                std::to_string(m.button) + ")";
    }
    return text;
}

const char* const dragScript =
    "xdotool mousemove --window \"$WINDOW\" 100 200 mousedown 1; "
    "xdotool mousemove --window \"$WINDOW\" 150 250; "
    "xdotool mouseup 1; "
    "xdotool mousemove --window \"$WINDOW\" 300 310 click 3; "
    "xdotool key Escape";

TEST_F(Input, PressDragAndReleaseReachTheAppInWholePixels) {
    Journal journal;
    XdotoolScript script(velmora_test::uniqueTitle(), dragScript);
    runWithScript(new RecordingApp(journal), script);
    ASSERT_FALSE(journal.timedOut) << describe(journal.mouse);

    const std::vector<std::string> expected = {"pressed(100,200,0)", "dragged(150,250,0)", "released(150,250,0)",
                                               "pressed(300,310,2)", "released(300,310,2)"};
    std::vector<std::string> seen;
    for (const Journal::Mouse& m : journal.mouse) {
        seen.push_back(m.what + "(" + std::to_string(m.x) + "," + std::to_string(m.y) + "," +
                       std::to_string(m.button) + ")");
    }
    EXPECT_EQ(seen, expected);
}

/// A control in front of the application that takes every left press.
struct PressCatcher {
    int presses = 0;
    int releases = 0;
    bool onPressed(ofMouseEventArgs& args) {
        ++presses;
        return args.button == OF_MOUSE_BUTTON_LEFT;
    }
    bool onReleased(ofMouseEventArgs&) {
        ++releases;
        return false;
    }
};

TEST_F(Input, ListenerBeforeTheAppConsumesAPress) {
    PressCatcher catcher;
    ofAddListener(ofEvents().mousePressed, &catcher, &PressCatcher::onPressed, OF_EVENT_ORDER_BEFORE_APP);
    ofAddListener(ofEvents().mouseReleased, &catcher, &PressCatcher::onReleased, OF_EVENT_ORDER_BEFORE_APP);
    Journal journal;
    XdotoolScript script(velmora_test::uniqueTitle(), dragScript);
    runWithScript(new RecordingApp(journal), script);
    ofRemoveListener(ofEvents().mousePressed, &catcher, &PressCatcher::onPressed, OF_EVENT_ORDER_BEFORE_APP);
    ofRemoveListener(ofEvents().mouseReleased, &catcher, &PressCatcher::onReleased, OF_EVENT_ORDER_BEFORE_APP);
    ASSERT_FALSE(journal.timedOut) << describe(journal.mouse);

    EXPECT_EQ(catcher.presses, 2);
    EXPECT_EQ(catcher.releases, 2);
    // The left press was consumed; the drag, the releases and the right press were not.
    std::vector<std::string> seen;
    for (const Journal::Mouse& m : journal.mouse) seen.push_back(m.what + " " + std::to_string(m.button));
    EXPECT_EQ(seen, (std::vector<std::string>{"dragged 0", "released 0", "pressed 2", "released 2"}));
}

/// Journals the sizes the window reports when it is resized.
class ResizeApp : public RecordingApp {
public:
    using RecordingApp::RecordingApp;
    std::vector<std::string>* sizes = nullptr;
    using RecordingApp::windowResized;
    void windowResized(int width, int height) override {
        sizes->push_back(std::to_string(width) + "x" + std::to_string(height) + " " + std::to_string(ofGetWidth()) +
                         "x" + std::to_string(ofGetHeight()));
    }
};

TEST_F(Input, ResizeReachesTheAppWithTheNewSize) {
    Journal journal;
    std::vector<std::string> sizes;
    XdotoolScript script(velmora_test::uniqueTitle(), "xdotool windowsize \"$WINDOW\" 800 600; xdotool key Escape");
    auto* app = new ResizeApp(journal);
    app->sizes = &sizes;
    runWithScript(app, script);
    ASSERT_FALSE(journal.timedOut);
    EXPECT_EQ(sizes, std::vector<std::string>{"800x600 800x600"});
}

} // namespace
