#pragma once
// Shared pieces of the GL resource tests: a fixture that starts every test
// from the same screen setup, and textures of known texels.

#include <cstdlib>
#include <initializer_list>
#include <string>

#include <gtest/gtest.h>
#include <glm/vec4.hpp>

#include "GlTestWindow.h"
#include "ofGL.h"
#include "ofGLUtils.h"
#include "ofPixels.h"
#include "ofTexture.h"

namespace graphics_gl_test {

/// Opaque colours the tests paint with.
const glm::u8vec4 red(255, 0, 0, 255);
const glm::u8vec4 green(0, 255, 0, 255);
const glm::u8vec4 blue(0, 0, 255, 255);
const glm::u8vec4 white(255, 255, 255, 255);
const glm::u8vec4 black(0, 0, 0, 255);

/// Window pixels, origin top-left, y down; white colour; pixel texture
/// coordinates; and the same again after the test, whatever it changed.
class GraphicsGlTest : public velmora_test::GlWindowTest {
protected:
    void SetUp() override {
        GlWindowTest::SetUp();
        if (HasFatalFailure()) return;
        resetState();
    }
    void TearDown() override {
        if (ofIsGLContextReady()) resetState();
    }

    static void resetState() {
        ofDisableNormalizedTexCoords();
        glViewport(0, 0, ofGetWidth(), ofGetHeight());
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0.0, ofGetWidth(), ofGetHeight(), 0.0, -1000.0, 1000.0);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    }
};

/// A texture of w x h texels given row by row (top row first), sampled nearest
/// so that every texel reads back exactly.
inline ofTexture makeTexture(int w, int h, std::initializer_list<glm::u8vec4> texels) {
    ofPixels pixels;
    pixels.allocate(w, h, 4);
    std::size_t i = 0;
    for (const glm::u8vec4& texel : texels) {
        pixels[i++] = texel.r;
        pixels[i++] = texel.g;
        pixels[i++] = texel.b;
        pixels[i++] = texel.a;
    }
    ofTexture texture;
    texture.setTextureMinMagFilter(GL_NEAREST, GL_NEAREST);
    texture.allocate(pixels);
    return texture;
}

inline std::string describe(const glm::u8vec4& c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ", " +
           std::to_string(c.a) + ")";
}

/// Whether two colours agree within `tolerance` per channel (alpha ignored:
/// the window's back buffer may have none).
inline ::testing::AssertionResult colourNear(const glm::u8vec4& actual, const glm::u8vec4& expected,
                                             int tolerance = 2) {
    for (int c = 0; c < 3; ++c) {
        if (std::abs(int(actual[c]) - int(expected[c])) > tolerance) {
            return ::testing::AssertionFailure() << "colour " << describe(actual) << ", expected "
                                                 << describe(expected);
        }
    }
    return ::testing::AssertionSuccess();
}

/// The window pixel at (x, y), top-left origin.
inline glm::u8vec4 pixelAt(int x, int y) {
    return velmora_test::readPixel(x, y);
}

} // namespace graphics_gl_test
