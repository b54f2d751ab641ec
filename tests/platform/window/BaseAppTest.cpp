// The application's default callbacks: the record forms pass on to the int
// forms.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ofBaseApp.h"

namespace {

// Overrides the int callbacks and logs each call as one line of text, in call order. The test
// calls the record forms, so an entry appears only if the base class passed the event on.
class IntCallbacks : public ofBaseApp {
public:
    std::vector<std::string> calls;
    // The event overloads, which pass to these, stay visible.
    using ofBaseApp::keyPressed;
    using ofBaseApp::keyReleased;
    using ofBaseApp::mouseDragged;
    using ofBaseApp::mouseMoved;
    using ofBaseApp::mousePressed;
    using ofBaseApp::mouseReleased;
    void keyPressed(int key) override { calls.push_back("key pressed " + std::to_string(key)); }
    void keyReleased(int key) override { calls.push_back("key released " + std::to_string(key)); }
    void mousePressed(int x, int y, int button) override { record("pressed", x, y, button); }
    void mouseDragged(int x, int y, int button) override { record("dragged", x, y, button); }
    void mouseReleased(int x, int y, int button) override { record("released", x, y, button); }
    // A move has no button, so -1 fills that place and keeps the four-part line shared by the
    // mouse entries.
    void mouseMoved(int x, int y) override { record("moved", x, y, -1); }

private:
    void record(const char* what, int x, int y, int button) {
        calls.push_back(std::string(what) + " " + std::to_string(x) + " " + std::to_string(y) + " " +
                        std::to_string(button));
    }
};

TEST(BaseApp, RecordCallbacksPassWholePixelsTruncatedTowardZero) {
    IntCallbacks app;
    // Calls go through the base type, as they would from code that knows only ofBaseApp.
    ofBaseApp& base = app;
    ofMouseEventArgs pressed(ofMouseEventArgs::Pressed, 12.9f, 34.5f, OF_MOUSE_BUTTON_RIGHT);
    // These values tell truncation from other conversions: -3.7 gives -3 where flooring gives -4,
    // and 0.99 gives 0 where rounding gives 1.
    ofMouseEventArgs dragged(ofMouseEventArgs::Dragged, -3.7f, 0.99f, OF_MOUSE_BUTTON_LEFT);
    ofMouseEventArgs released(ofMouseEventArgs::Released, 1023.999f, 767.5f, OF_MOUSE_BUTTON_MIDDLE);
    ofMouseEventArgs moved(ofMouseEventArgs::Moved, -0.5f, 7.0f);
    base.mousePressed(pressed);
    base.mouseDragged(dragged);
    base.mouseReleased(released);
    base.mouseMoved(moved);
    ofKeyEventArgs key;
    // Above the character range; it must arrive unchanged, as 57356 in decimal.
    key.key = 0xE00C;
    base.keyPressed(key);
    key.key = 'F';
    base.keyReleased(key);

    EXPECT_EQ(app.calls, (std::vector<std::string>{"pressed 12 34 2", "dragged -3 0 0", "released 1023 767 1",
                                                   "moved 0 7 -1", "key pressed 57356", "key released 70"}));
}

} // namespace
