#pragma once
// A real window for GL tests: 1024 x 768, under the display in DISPLAY (the
// test script starts Xvfb when there is none).

#include <cstdint>
#include <vector>

#include <gtest/gtest.h>
#include <glm/vec4.hpp>

#include "ofAppRunner.h"
#include "ofGL.h"

namespace velmora_test {

/// Opens the test window unless it is open (a test that ran ofRunApp closed
/// it); false (with the reason logged) when there is no display.
inline bool ensureWindow() { return ofTrySetupOpenGL(1024, 768, OF_WINDOW); }

/// Reads one pixel of the back buffer at window position (x, y), origin at the
/// top-left corner, y down.
inline glm::u8vec4 readPixel(int x, int y) {
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    unsigned char rgba[4] = {0, 0, 0, 0};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(x, ofGetHeight() - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return glm::u8vec4(rgba[0], rgba[1], rgba[2], rgba[3]);
}

/// Fixture for tests that draw: fails clearly without a display; otherwise
/// starts each test with a black back buffer.
class GlWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!ensureWindow()) {
            FAIL() << "No OpenGL window could be opened (is DISPLAY set? run the tests through "
                      "scripts/with-display).";
        }
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
};

} // namespace velmora_test
