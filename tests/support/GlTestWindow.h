#pragma once
// A real window for GL tests: 1024 x 768, under the display in DISPLAY (the
// test script starts Xvfb when there is none), a fixture that fails clearly
// without one, and the pixel read-back of PixelProbe.h.

#include <cstdint>
#include <vector>

#include <gtest/gtest.h>
#include <glm/vec4.hpp>

#include "PixelProbe.h"
#include "ofAppRunner.h"
#include "ofGL.h"

namespace velmora_test {

/// Opens the test window unless it is open (a test that ran ofRunApp closed
/// it); false (with the reason logged) when there is no display.
inline bool ensureWindow() { return ofTrySetupOpenGL(1024, 768, OF_WINDOW); }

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
