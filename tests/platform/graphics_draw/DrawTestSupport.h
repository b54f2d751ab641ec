#pragma once
// Fixture and pixel helpers for the drawing tests: every test starts on a
// black 1024 x 768 back buffer with window-pixel matrices and the default style.

#include <cstdlib>
#include <vector>

#include <gtest/gtest.h>
#include <glm/vec4.hpp>

#include "GlTestWindow.h"
#include "ofAppRunner.h"
#include "ofGL.h"
#include "ofGraphics.h"

namespace draw_test {

class DrawTest : public velmora_test::GlWindowTest {
protected:
    void SetUp() override {
        GlWindowTest::SetUp();
        if (HasFatalFailure()) return;
        glViewport(0, 0, ofGetWidth(), ofGetHeight());
        ofSetupScreenOrtho(static_cast<float>(ofGetWidth()), static_cast<float>(ofGetHeight()));
        ofSetStyle(ofStyle());
        while (glGetError() != GL_NO_ERROR) {
        }
    }

    void TearDown() override {
        if (HasFatalFailure()) return;
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << "a GL call in the test raised an error";
    }
};

/// A rectangle of the back buffer, top-left origin, rows top to bottom.
class PixelBlock {
public:
    PixelBlock(int left, int top, int width, int height) : left(left), top(top), width(width), height(height) {
        std::vector<unsigned char> rgba(static_cast<std::size_t>(width) * height * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadBuffer(GL_BACK);
        glReadPixels(left, ofGetHeight() - top - height, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        pixels.resize(static_cast<std::size_t>(width) * height);
        for (int row = 0; row < height; ++row) {
            const int glRow = height - 1 - row; // GL rows run bottom to top
            for (int column = 0; column < width; ++column) {
                const unsigned char* p = &rgba[(static_cast<std::size_t>(glRow) * width + column) * 4];
                pixels[static_cast<std::size_t>(row) * width + column] = glm::u8vec4(p[0], p[1], p[2], p[3]);
            }
        }
    }

    /// The pixel at window position (x, y).
    glm::u8vec4 at(int x, int y) const {
        return pixels[static_cast<std::size_t>(y - top) * width + static_cast<std::size_t>(x - left)];
    }
    /// Whether any colour channel at (x, y) reaches `threshold`.
    bool lit(int x, int y, int threshold = 128) const {
        const glm::u8vec4 p = at(x, y);
        return p.r >= threshold || p.g >= threshold || p.b >= threshold;
    }
    /// Whether any pixel within `radius` of (x, y) (a square) is lit.
    bool litNear(int x, int y, int radius = 1) const {
        for (int dy = -radius; dy <= radius; ++dy)
            for (int dx = -radius; dx <= radius; ++dx)
                if (lit(x + dx, y + dy)) return true;
        return false;
    }
    /// First and last lit column of row y between the block's edges; -1, -1 if none.
    std::pair<int, int> litSpanOfRow(int y) const {
        int first = -1;
        int last = -1;
        for (int x = left; x < left + width; ++x) {
            if (lit(x, y)) {
                if (first < 0) first = x;
                last = x;
            }
        }
        return {first, last};
    }
    /// First and last lit row of column x; -1, -1 if none.
    std::pair<int, int> litSpanOfColumn(int x) const {
        int first = -1;
        int last = -1;
        for (int y = top; y < top + height; ++y) {
            if (lit(x, y)) {
                if (first < 0) first = y;
                last = y;
            }
        }
        return {first, last};
    }
    /// Number of lit pixels in the block.
    int litCount() const {
        int count = 0;
        for (int y = top; y < top + height; ++y)
            for (int x = left; x < left + width; ++x)
                if (lit(x, y)) ++count;
        return count;
    }

private:
    int left;
    int top;
    int width;
    int height;
    std::vector<glm::u8vec4> pixels;
};

/// One pixel at window position (x, y).
inline glm::u8vec4 pixelAt(int x, int y) { return velmora_test::readPixel(x, y); }

/// Whether `value` is within `tolerance` of `expected`.
inline bool near(int value, int expected, int tolerance = 2) { return std::abs(value - expected) <= tolerance; }

} // namespace draw_test
