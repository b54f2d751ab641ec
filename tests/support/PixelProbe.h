#pragma once
// Reading the back buffer in GL tests: one pixel, a block of pixels and the
// number of them that pass a test, and colour checks that say what they found.
// Positions are window pixels: origin at the top-left corner, y down. Every
// read needs the test window's GL context (GlTestWindow.h). Header-only.

#include <cstddef>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <glm/vec4.hpp>

#include "ofAppRunner.h"
#include "ofGL.h"

namespace velmora_test {

/// Opaque colours the tests paint with and expect.
inline const glm::u8vec4 red(255, 0, 0, 255);
inline const glm::u8vec4 green(0, 255, 0, 255);
inline const glm::u8vec4 blue(0, 0, 255, 255);
inline const glm::u8vec4 white(255, 255, 255, 255);
inline const glm::u8vec4 black(0, 0, 0, 255);

/// "(r, g, b)" of a colour, for failure messages.
inline std::string describeColour(const glm::u8vec4& c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

/// Reads one pixel of the back buffer at window position (x, y).
inline glm::u8vec4 readPixel(int x, int y) {
    unsigned char rgba[4] = {0, 0, 0, 0};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(x, ofGetHeight() - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return glm::u8vec4(rgba[0], rgba[1], rgba[2], rgba[3]);
}

/// A rectangle of the back buffer read at once: `width` x `height` pixels
/// from window position (left, top), rows top to bottom.
class PixelBlock {
public:
    PixelBlock(int left, int top, int width, int height) : left_(left), top_(top), width_(width), height_(height) {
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

    int left() const { return left_; }
    int top() const { return top_; }
    int width() const { return width_; }
    int height() const { return height_; }

    /// The pixel at window position (x, y), which must lie in the block.
    glm::u8vec4 at(int x, int y) const {
        return pixels[static_cast<std::size_t>(y - top_) * width_ + static_cast<std::size_t>(x - left_)];
    }
    /// Every pixel, rows top to bottom (moved out of a temporary block, so
    /// that a loop over PixelBlock(...).all() is safe).
    const std::vector<glm::u8vec4>& all() const& { return pixels; }
    std::vector<glm::u8vec4> all() && { return std::move(pixels); }
    /// How many pixels of the block pass `test`.
    int count(const std::function<bool(const glm::u8vec4&)>& test) const {
        int passed = 0;
        for (const glm::u8vec4& pixel : pixels) {
            if (test(pixel)) ++passed;
        }
        return passed;
    }

private:
    int left_;
    int top_;
    int width_;
    int height_;
    std::vector<glm::u8vec4> pixels;
};

/// Whether a pixel is anything but black (alpha ignored).
inline bool notBlack(const glm::u8vec4& pixel) { return pixel.r != 0 || pixel.g != 0 || pixel.b != 0; }

/// The number of pixels that are not black in the window rectangle
/// [x0, x1) x [y0, y1).
inline int litPixels(int x0, int y0, int x1, int y1) { return PixelBlock(x0, y0, x1 - x0, y1 - y0).count(notBlack); }

/// Whether two colours agree within `tolerance` per channel (alpha ignored:
/// the window's back buffer may have none).
inline ::testing::AssertionResult colourNear(const glm::u8vec4& actual, const glm::u8vec4& expected,
                                             int tolerance = 2) {
    for (int c = 0; c < 3; ++c) {
        if (std::abs(int(actual[c]) - int(expected[c])) > tolerance) {
            return ::testing::AssertionFailure() << "colour " << describeColour(actual) << ", expected "
                                                 << describeColour(expected);
        }
    }
    return ::testing::AssertionSuccess();
}

/// Whether two colours are the same (alpha ignored).
inline ::testing::AssertionResult sameColour(const glm::u8vec4& actual, const glm::u8vec4& expected) {
    return colourNear(actual, expected, 0);
}

/// Whether the window pixel at (x, y) has colour `expected` within 2 per
/// channel (alpha ignored).
inline ::testing::AssertionResult pixelIs(int x, int y, const glm::u8vec4& expected) {
    const glm::u8vec4 actual = readPixel(x, y);
    if (colourNear(actual, expected)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << describeColour(actual)
                                         << ", expected " << describeColour(expected);
}

/// Whether some window pixel within `reach` of (x, y) (a square) has colour
/// `expected` within 2 per channel (alpha ignored).
inline ::testing::AssertionResult pixelNear(int x, int y, const glm::u8vec4& expected, int reach = 1) {
    for (int dy = -reach; dy <= reach; ++dy) {
        for (int dx = -reach; dx <= reach; ++dx) {
            if (colourNear(readPixel(x + dx, y + dy), expected)) return ::testing::AssertionSuccess();
        }
    }
    return ::testing::AssertionFailure() << "no pixel near (" << x << ", " << y << ") has "
                                         << describeColour(expected) << "; (" << x << ", " << y << ") is "
                                         << describeColour(readPixel(x, y));
}

} // namespace velmora_test
