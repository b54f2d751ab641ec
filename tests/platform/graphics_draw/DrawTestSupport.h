#pragma once
// Fixture and pixel helpers for the drawing tests: every test starts on a
// black 1024 x 768 back buffer with window-pixel matrices and the default style.

#include <cstdlib>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <glm/vec4.hpp>

#include "GlTestWindow.h"
#include "PixelProbe.h"
#include "WindowPixelsTest.h"
#include "ofAppRunner.h"
#include "ofGL.h"
#include "ofGraphics.h"

namespace draw_test {

class DrawTest : public velmora_test::GlWindowTest {
protected:
    void SetUp() override {
        GlWindowTest::SetUp();
        if (HasFatalFailure()) return;
        velmora_test::useDefaultScreen();
        while (glGetError() != GL_NO_ERROR) {
        }
    }

    void TearDown() override {
        if (HasFatalFailure()) return;
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << "a GL call in the test raised an error";
    }
};

/// A rectangle of the back buffer (tests/support's PixelBlock) with the
/// questions the drawing tests ask of it: where it is lit, and how much.
class PixelBlock : public velmora_test::PixelBlock {
public:
    using velmora_test::PixelBlock::PixelBlock;

    /// Whether any colour channel of `p` reaches `threshold`.
    static bool isLit(const glm::u8vec4& p, int threshold = 128) {
        return p.r >= threshold || p.g >= threshold || p.b >= threshold;
    }
    /// Whether any colour channel at (x, y) reaches `threshold`.
    bool lit(int x, int y, int threshold = 128) const { return isLit(at(x, y), threshold); }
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
        for (int x = left(); x < left() + width(); ++x) {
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
        for (int y = top(); y < top() + height(); ++y) {
            if (lit(x, y)) {
                if (first < 0) first = y;
                last = y;
            }
        }
        return {first, last};
    }
    /// Number of lit pixels in the block.
    int litCount() const {
        return count([](const glm::u8vec4& p) { return isLit(p); });
    }
};

/// One pixel at window position (x, y).
using velmora_test::readPixel;

/// Whether `value` is within `tolerance` of `expected`.
inline bool near(int value, int expected, int tolerance = 2) { return std::abs(value - expected) <= tolerance; }

} // namespace draw_test
