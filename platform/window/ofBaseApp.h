#pragma once
// The application the frame loop runs.
//
// Derive from it, override the callbacks you need and hand an instance to
// ofRunApp, which owns it from then on. Every callback is empty by default.
// The loop registers the application's callbacks with the core events
// (ofEvents()) at OF_EVENT_ORDER_APP, so listeners at OF_EVENT_ORDER_BEFORE_APP
// see an event first and may consume it by returning true. All callbacks run on
// the main thread, between frames or inside the frame (update, draw).

#include "ofDragInfo.h"
#include "ofEvents.h"
#include "ofKeyEventArgs.h"
#include "ofMessage.h"
#include "ofMouseEventArgs.h"

/// Base class of the application run by ofRunApp.
class ofBaseApp {
public:
    ofBaseApp() = default;
    virtual ~ofBaseApp() = default;

    ofBaseApp(const ofBaseApp&) = delete;
    ofBaseApp& operator=(const ofBaseApp&) = delete;

    /// Called once by ofRunApp, before the first frame.
    virtual void setup() {}
    /// Called every frame before draw.
    virtual void update() {}
    /// Called every frame after the background clear, in window coordinates
    /// (origin top-left, y down).
    virtual void draw() {}
    /// Called once when the run ends, just before the application is destroyed.
    virtual void exit() {}

    /// A key press (held keys repeat); the default calls keyPressed(args.key).
    virtual void keyPressed(ofKeyEventArgs& args);
    /// A key release; the default calls keyReleased(args.key).
    virtual void keyReleased(ofKeyEventArgs& args);
    /// A key press with the record's key code (a character or an OF_KEY_ code).
    virtual void keyPressed(int key) { (void)key; }
    /// A key release with the record's key code.
    virtual void keyReleased(int key) { (void)key; }

    /// Pointer motion with no button held; the default calls the int form with
    /// the position truncated toward zero.
    virtual void mouseMoved(ofMouseEventArgs& args);
    /// Pointer motion with a button held; the default calls the int form.
    virtual void mouseDragged(ofMouseEventArgs& args);
    /// A button press; the default calls the int form.
    virtual void mousePressed(ofMouseEventArgs& args);
    /// A button release; the default calls the int form.
    virtual void mouseReleased(ofMouseEventArgs& args);
    /// A scroll step; the default calls the int form with scrollX and scrollY.
    virtual void mouseScrolled(ofMouseEventArgs& args);
    /// The pointer entered the window; the default calls the int form.
    virtual void mouseEntered(ofMouseEventArgs& args);
    /// The pointer left the window; the default calls the int form.
    virtual void mouseExited(ofMouseEventArgs& args);

    /// Pointer motion with no button held, in whole window pixels.
    virtual void mouseMoved(int x, int y) { (void)x, (void)y; }
    /// Pointer motion with `button` held, in whole window pixels.
    virtual void mouseDragged(int x, int y, int button) { (void)x, (void)y, (void)button; }
    /// `button` pressed at (x, y), in whole window pixels.
    virtual void mousePressed(int x, int y, int button) { (void)x, (void)y, (void)button; }
    /// `button` released at (x, y), in whole window pixels.
    virtual void mouseReleased(int x, int y, int button) { (void)x, (void)y, (void)button; }
    /// A scroll step of (scrollX, scrollY) with the pointer at (x, y).
    virtual void mouseScrolled(int x, int y, float scrollX, float scrollY) {
        (void)x, (void)y, (void)scrollX, (void)scrollY;
    }
    /// The pointer entered the window at (x, y).
    virtual void mouseEntered(int x, int y) { (void)x, (void)y; }
    /// The pointer left the window at (x, y).
    virtual void mouseExited(int x, int y) { (void)x, (void)y; }

    /// The window's new size; the default calls the int form.
    virtual void windowResized(ofResizeEventArgs& args);
    /// The window's new size in pixels.
    virtual void windowResized(int width, int height) { (void)width, (void)height; }
    /// Files were dropped onto the window.
    virtual void dragEvent(ofDragInfo dragInfo) { (void)dragInfo; }
    /// A message sent with ofSendMessage.
    virtual void gotMessage(ofMessage message) { (void)message; }
};
