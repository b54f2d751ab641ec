#pragma once
// The window and the frame loop.
//
//     int main() {
//         ofSetupOpenGL(1024, 768, OF_WINDOW);   // window, GL context, clock
//         ofRunApp(new ofApp);                   // setup, then frames until closed
//         return 0;
//     }
//
// Each frame, on the main thread: queued keyboard, mouse and window input and
// queued messages are delivered, then the update event, the background clear
// (when automatic), a screen projection with the origin at the top-left corner
// and y down, the draw event, and the buffer swap. The loop holds the frame
// rate (60 per second unless set) by sleeping until the next frame is due;
// on Wayland the swap never waits for the compositor, so that a hidden
// window (screen blanked or locked) still takes input and ends on Escape.
// The application's callbacks listen at OF_EVENT_ORDER_APP; listeners at
// OF_EVENT_ORDER_BEFORE_APP see input first and consume it by returning true.
// The escape key closes the window after the listeners have seen it.
// All functions are for the main thread.

#include <cstdint>
#include <string>

#include "ofBaseApp.h"

enum ofWindowMode { OF_WINDOW = 0, OF_FULLSCREEN = 1, OF_GAME_MODE = 2 };

/// Opens the window with an OpenGL 2.1 context and makes it current, then
/// initialises GLEW, restarts the elapsed-time clock, enables alpha blending and
/// the automatic background clear, and fixes the data folder. On failure (no
/// display) logs why, with how to run under Xvfb, and exits with status 1.
void ofSetupOpenGL(int width, int height, ofWindowMode mode);
/// The same, but returns false (after logging why) instead of exiting. When the
/// window is already open, returns true and changes nothing. Tests use it.
bool ofTrySetupOpenGL(int width, int height, ofWindowMode mode);
/// Takes ownership of `app`, calls its setup, runs frames until the window
/// closes or ofExit is called, calls the app's exit, destroys the app and the
/// window and returns the exit status (ofExit's, or 0). Catches no exception:
/// one thrown by a callback passes through, after the app has been destroyed
/// (without its exit call); the window then stays open. Without an open window
/// logs an error, destroys the app and returns 1.
int ofRunApp(ofBaseApp* app);

/// Window width in pixels (the requested width before the window opens).
int ofGetWidth();
/// Window height in pixels (the requested height before the window opens).
int ofGetHeight();
/// Frames completed since ofRunApp started (0 during the first update and draw).
uint64_t ofGetFrameNum();

/// Frames per second the loop holds (60 by default); 0 or less runs unpaced.
void ofSetFrameRate(double framesPerSecond);
/// The frame rate the loop holds.
double ofGetTargetFrameRate();

/// Sets the background to a grey level, 0 to 255, with `alpha`.
void ofBackground(int gray, int alpha = 255);
/// Sets the background colour, each channel 0 to 255.
void ofBackground(int r, int g, int b, int a = 255);
/// Whether each frame starts by clearing to the background colour (on by default).
void ofSetBackgroundAuto(bool automatic);
/// Whether each frame starts with the background clear.
bool ofGetBackgroundAuto();

/// Hides the pointer over the window. Also before the window opens: it then
/// opens with the pointer hidden.
void ofHideCursor();
/// Shows the pointer over the window again (also before the window opens).
void ofShowCursor();

/// Sets the window title (also before the window opens).
void ofSetWindowTitle(const std::string& title);
