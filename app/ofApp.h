#pragma once
// The host application: opens on an opaque black background.

#include "ofBaseApp.h"

/// The application the window runs.
class ofApp : public ofBaseApp {
public:
    /// Sets the background to opaque black.
    void setup() override;
};
