#pragma once
// Mouse records as the window makes them (positions in window pixels, origin
// top-left, y down; no modifier keys), and the same sent through the
// platform's mouse events, as the window delivers them. Header-only.

#include "ofEvents.h"
#include "ofMouseEventArgs.h"

namespace velmora_test {

/// A mouse record of `type` at (x, y).
inline ofMouseEventArgs mouseEvent(ofMouseEventArgs::Type type, float x, float y, int button = OF_MOUSE_BUTTON_LEFT) {
    return ofMouseEventArgs(type, x, y, button);
}
/// A press at (x, y).
inline ofMouseEventArgs pressAt(float x, float y, int button = OF_MOUSE_BUTTON_LEFT) {
    return mouseEvent(ofMouseEventArgs::Pressed, x, y, button);
}
/// A drag to (x, y).
inline ofMouseEventArgs dragTo(float x, float y, int button = OF_MOUSE_BUTTON_LEFT) {
    return mouseEvent(ofMouseEventArgs::Dragged, x, y, button);
}
/// A release at (x, y).
inline ofMouseEventArgs releaseAt(float x, float y, int button = OF_MOUSE_BUTTON_LEFT) {
    return mouseEvent(ofMouseEventArgs::Released, x, y, button);
}

/// Sends a press at (x, y) through the platform's events; returns whether a
/// listener consumed it (before the application saw it).
inline bool sendPress(float x, float y, int button = OF_MOUSE_BUTTON_LEFT) {
    ofMouseEventArgs args = pressAt(x, y, button);
    return ofNotifyEvent(ofEvents().mousePressed, args);
}
/// Sends a drag to (x, y); returns whether a listener consumed it.
inline bool sendDrag(float x, float y, int button = OF_MOUSE_BUTTON_LEFT) {
    ofMouseEventArgs args = dragTo(x, y, button);
    return ofNotifyEvent(ofEvents().mouseDragged, args);
}
/// Sends a release at (x, y); returns whether a listener consumed it.
inline bool sendRelease(float x, float y, int button = OF_MOUSE_BUTTON_LEFT) {
    ofMouseEventArgs args = releaseAt(x, y, button);
    return ofNotifyEvent(ofEvents().mouseReleased, args);
}
/// Sends a left press and its release at (x, y); returns whether the press
/// was consumed.
inline bool sendClick(float x, float y) {
    const bool taken = sendPress(x, y);
    sendRelease(x, y);
    return taken;
}

} // namespace velmora_test
