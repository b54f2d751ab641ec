#pragma once
// Drawing in window pixels in GL tests: the matrices that put the origin at
// the window's top-left corner, y down (set directly, or by the platform's
// screen set-up with the default style), and a fixture whose every test starts
// from them. Needs the graphics area (velmora_platform_graphics).

#include "GlTestWindow.h"
#include "ofAppRunner.h"
#include "ofGL.h"
#include "ofGLUtils.h"
#include "ofGraphics.h"

namespace velmora_test {

/// Window-pixel matrices over the whole window: the viewport, an orthographic
/// projection with the origin at the top-left corner and y down, and an
/// identity modelview matrix (left current).
inline void useWindowPixelMatrices() {
    glViewport(0, 0, ofGetWidth(), ofGetHeight());
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0.0, ofGetWidth(), ofGetHeight(), 0.0, -1000.0, 1000.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

/// The platform's screen set-up over the whole window (ofSetupScreenOrtho,
/// origin top-left, y down) and the default style.
inline void useDefaultScreen() {
    glViewport(0, 0, ofGetWidth(), ofGetHeight());
    ofSetupScreenOrtho(static_cast<float>(ofGetWidth()), static_cast<float>(ofGetHeight()));
    ofSetStyle(ofStyle());
}

/// A GlWindowTest whose tests start, and are left, in window pixels with
/// pixel texture coordinates and white colour, whatever a test changed.
class WindowPixelsTest : public GlWindowTest {
protected:
    void SetUp() override {
        GlWindowTest::SetUp();
        if (HasFatalFailure()) return;
        resetState();
    }
    void TearDown() override {
        if (ofIsGLContextReady()) resetState();
    }

    /// Puts back the state every test starts from; a fixture that needs more
    /// adds to it.
    virtual void resetState() {
        ofDisableNormalizedTexCoords();
        useWindowPixelMatrices();
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    }
};

} // namespace velmora_test
