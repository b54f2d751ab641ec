#pragma once
// The window and the frame loop.

#include "ofBaseApp.h"

enum ofWindowMode { OF_WINDOW = 0, OF_FULLSCREEN = 1, OF_GAME_MODE = 2 };

/// Opens the window with an OpenGL 2.1 context and makes it current; on failure
/// (no display) logs why, with how to run under Xvfb, and exits with status 1.
void ofSetupOpenGL(int width, int height, ofWindowMode mode);
/// The same, but returns false (after logging why) instead of exiting. Tests use it.
bool ofTrySetupOpenGL(int width, int height, ofWindowMode mode);
/// Takes ownership of `app`, calls its setup, runs frames until the window
/// closes or ofExit is called, destroys the app and returns the exit status.
int ofRunApp(ofBaseApp* app);

int ofGetWidth();
int ofGetHeight();
/// Frames completed since ofRunApp started.
uint64_t ofGetFrameNum();
void ofBackground(int gray, int alpha = 255);
void ofBackground(int r, int g, int b, int a = 255);
void ofHideCursor();
void ofShowCursor();
