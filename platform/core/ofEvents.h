#pragma once
// The platform's own events: the frame loop, the keyboard, the mouse, the
// window and messages. The window fires them on the main thread.

#include "ofEvent.h"
#include "ofKeyEventArgs.h"
#include "ofMessage.h"
#include "ofMouseEventArgs.h"

/// New size of the window in pixels.
class ofResizeEventArgs : public ofEventArgs {
public:
    ofResizeEventArgs() = default;
    ofResizeEventArgs(int w, int h) : width(w), height(h) {}
    int width = 0;
    int height = 0;
};

/// The set of core events. The application's own callbacks are registered at
/// OF_EVENT_ORDER_APP; GUI controls listen at OF_EVENT_ORDER_BEFORE_APP and
/// consume a mouse event by returning true.
class ofCoreEvents {
public:
    ofEvent<ofEventArgs> setup;
    ofEvent<ofEventArgs> update;
    ofEvent<ofEventArgs> draw;
    ofEvent<ofEventArgs> exit;

    ofEvent<ofKeyEventArgs> keyPressed;
    ofEvent<ofKeyEventArgs> keyReleased;

    ofEvent<ofMouseEventArgs> mouseMoved;
    ofEvent<ofMouseEventArgs> mouseDragged;
    ofEvent<ofMouseEventArgs> mousePressed;
    ofEvent<ofMouseEventArgs> mouseReleased;
    ofEvent<ofMouseEventArgs> mouseScrolled;
    ofEvent<ofMouseEventArgs> mouseEntered;
    ofEvent<ofMouseEventArgs> mouseExited;

    ofEvent<ofResizeEventArgs> windowResized;
    ofEvent<ofMessage> messageEvent;
};

/// The one set of core events, created on first use and never destroyed.
ofCoreEvents& ofEvents();
