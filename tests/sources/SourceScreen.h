#pragma once
// The screen the source drawing tests look at a source's texture on.

#include "ofAppRunner.h"
#include "ofGL.h"
#include "ofGraphics.h"

namespace sources_test {

/// Window pixels (origin top-left, y down) over the whole window, untinted
/// alpha-blended drawing.
inline void setUpScreen() {
    glViewport(0, 0, ofGetWidth(), ofGetHeight());
    ofSetupScreenOrtho(static_cast<float>(ofGetWidth()), static_cast<float>(ofGetHeight()));
    ofSetColor(255);
    ofEnableAlphaBlending();
}

} // namespace sources_test
