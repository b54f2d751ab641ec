// Bitmap text on real pixels: glyph placement against the font data, line
// feeds, colour, matrices, the highlight box and the GL state left behind.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "DrawTestSupport.h"
#include "ofBitmapFont.h"
#include "ofBitmapFontData.h"
#include "ofEvents.h"
#include "ofGraphics.h"

namespace {

using draw_test::DrawTest;
using draw_test::near;
using draw_test::PixelBlock;
using draw_test::readPixel;

/// Whether window pixel (px, py) belongs to a glyph of `lines` (ASCII) drawn at (x, y).
bool glyphPixel(const std::vector<std::string>& lines, int x, int y, int px, int py) {
    const int top = y - ofBitmapFontData::ascent;
    if (px < x || py < top) return false;
    const std::size_t line = static_cast<std::size_t>((py - top) / ofBitmapFontData::cellHeight);
    const std::size_t column = static_cast<std::size_t>((px - x) / ofBitmapFontData::cellWidth);
    if (line >= lines.size() || column >= lines[line].size()) return false;
    const auto code = static_cast<unsigned char>(lines[line][column]);
    const int row = (py - top) % ofBitmapFontData::cellHeight;
    const int bit = (px - x) % ofBitmapFontData::cellWidth;
    return (ofBitmapFontData::glyphs[code][row] & (0x80 >> bit)) != 0;
}

/// Compares the back buffer around text drawn at (x, y) with the font data,
/// pixel by pixel, with a margin of 3 pixels on every side.
void expectGlyphs(const std::vector<std::string>& lines, int x, int y) {
    std::size_t columns = 0;
    for (const std::string& line : lines) columns = std::max(columns, line.size());
    const int margin = 3;
    const int left = x - margin;
    const int top = y - ofBitmapFontData::ascent - margin;
    const int width = static_cast<int>(columns) * ofBitmapFontData::cellWidth + 2 * margin;
    const int height = static_cast<int>(lines.size()) * ofBitmapFontData::cellHeight + 2 * margin;
    const PixelBlock block(left, top, width, height);
    int mismatches = 0;
    int glyphPixels = 0;
    for (int py = top; py < top + height; ++py) {
        for (int px = left; px < left + width; ++px) {
            const bool expected = glyphPixel(lines, x, y, px, py);
            glyphPixels += expected ? 1 : 0;
            if (block.lit(px, py) != expected && ++mismatches <= 5) {
                ADD_FAILURE() << "pixel (" << px << ", " << py << ") should be " << (expected ? "lit" : "dark");
            }
        }
    }
    EXPECT_EQ(mismatches, 0);
    EXPECT_GT(glyphPixels, 0);
}

TEST_F(DrawTest, GlyphsStandOnTheBaselineAtTheirCells) {
    // Capitals above the baseline, descenders below, every cell 8 pixels on.
    ofDrawBitmapString("Ag|_y", 200, 300);
    expectGlyphs({"Ag|_y"}, 200, 300);
}

TEST_F(DrawTest, LineFeedStartsTheNextLineThirteenPixelsLower) {
    ofDrawBitmapString("Hi\nthere\r\nyou", 100, 100);
    expectGlyphs({"Hi", "there", "you"}, 100, 100);
}

TEST_F(DrawTest, TextUsesTheCurrentColourAndBlending) {
    ofEnableAlphaBlending();
    ofSetColor(255, 0, 0, 128);
    ofDrawBitmapString("|", 100, 100); // a bar in column 3, rows 2..10 of the cell
    const glm::u8vec4 bar = readPixel(103, 95);
    EXPECT_TRUE(near(bar.r, 128)) << "got " << int(bar.r);
    EXPECT_EQ(bar.g, 0);
    EXPECT_EQ(readPixel(104, 95).r, 0) << "the texels around a glyph write nothing";
}

TEST_F(DrawTest, TextFollowsTheModelviewMatrix) {
    ofPushMatrix();
    ofTranslate(300, 40);
    ofDrawBitmapString("Ok", 0, 20);
    ofPopMatrix();
    expectGlyphs({"Ok"}, 300, 60);
}

TEST_F(DrawTest, HighlightBlendsItsBoxAndTextOverThePicture) {
    ofSetColor(255);
    ofDrawRectangle(0, 0, 300, 200);
    ofDisableAlphaBlending(); // the highlight blends anyway
    ofSetColor(10, 20, 30, 40);
    ofDrawBitmapStringHighlight("", 100, 100, ofColor(0, 0, 0, 100));
    EXPECT_EQ(readPixel(100, 95).r, 255) << "an empty text draws no box";

    ofDrawBitmapStringHighlight("Hello\nWorld!", 100, 100, ofColor(0, 0, 0, 100), ofColor(255, 255, 255, 200));
    // The box: 4 pixels around two lines of up to 6 cells: x 96..151, y 85..118.
    const PixelBlock block(90, 80, 70, 45);
    const int boxOnly = 255 - 100; // white under black at alpha 100: 255 * 155 / 255
    for (const auto& corner : std::vector<std::pair<int, int>>{{96, 85}, {151, 85}, {96, 118}, {151, 118}}) {
        SCOPED_TRACE("box corner (" + std::to_string(corner.first) + ", " + std::to_string(corner.second) + ")");
        EXPECT_TRUE(near(block.at(corner.first, corner.second).r, boxOnly)) << int(block.at(corner.first, corner.second).r);
    }
    for (const auto& outside : std::vector<std::pair<int, int>>{{95, 90}, {152, 90}, {120, 84}, {120, 119}}) {
        SCOPED_TRACE("outside (" + std::to_string(outside.first) + ", " + std::to_string(outside.second) + ")");
        EXPECT_EQ(block.at(outside.first, outside.second).r, 255);
    }
    // 'H' has its left stem in column 1 of the cell; row 5 is mid-height.
    ASSERT_TRUE(glyphPixel({"Hello", "World!"}, 100, 100, 101, 94));
    const int textOverBox = (255 * 200 + boxOnly * 55) / 255;
    EXPECT_TRUE(near(block.at(101, 94).r, textOverBox, 3)) << int(block.at(101, 94).r);

    EXPECT_FALSE(glIsEnabled(GL_BLEND)) << "the blend state is left as found";
    GLfloat colour[4];
    glGetFloatv(GL_CURRENT_COLOR, colour);
    EXPECT_NEAR(colour[0] * 255.0f, 10.0f, 0.5f) << "the current colour is left as found";
    EXPECT_NEAR(colour[3] * 255.0f, 40.0f, 0.5f);
    EXPECT_EQ(ofGetStyle().color, ofColor(10, 20, 30, 40));
}

TEST_F(DrawTest, BitmapStringLeavesGlStateAsFound) {
    // A busy state: a vertex buffer bound, unit 1 active, odd texture and
    // pixel-store settings, a texture bound on unit 0.
    GLuint buffer = 0;
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, 64, nullptr, GL_STATIC_DRAW);
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glActiveTexture(GL_TEXTURE1);
    glClientActiveTexture(GL_TEXTURE1);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 8);
    glEnableClientState(GL_COLOR_ARRAY);

    ofBitmapFont::releaseTexture(); // so that this draw also makes the glyph texture
    ofDrawBitmapString("State", 100, 100);

    auto integer = [](GLenum name) {
        GLint value = 0;
        glGetIntegerv(name, &value);
        return value;
    };
    EXPECT_EQ(integer(GL_ARRAY_BUFFER_BINDING), static_cast<GLint>(buffer));
    EXPECT_EQ(integer(GL_ACTIVE_TEXTURE), GL_TEXTURE1);
    EXPECT_EQ(integer(GL_CLIENT_ACTIVE_TEXTURE), GL_TEXTURE1);
    EXPECT_EQ(integer(GL_UNPACK_ALIGNMENT), 8);
    EXPECT_TRUE(glIsEnabled(GL_COLOR_ARRAY));
    EXPECT_FALSE(glIsEnabled(GL_VERTEX_ARRAY));
    EXPECT_FALSE(glIsEnabled(GL_ALPHA_TEST));
    glActiveTexture(GL_TEXTURE0);
    glClientActiveTexture(GL_TEXTURE0);
    EXPECT_EQ(integer(GL_TEXTURE_BINDING_2D), static_cast<GLint>(texture));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_COORD_ARRAY));
    GLint envMode = 0;
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &envMode);
    EXPECT_EQ(envMode, GL_REPLACE);
    expectGlyphs({"State"}, 100, 100); // drawn although a vertex buffer was bound

    glDisableClientState(GL_COLOR_ARRAY);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glBindTexture(GL_TEXTURE_2D, 0);
    glDeleteTextures(1, &texture);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glDeleteBuffers(1, &buffer);
}

TEST_F(DrawTest, GlyphTextureIsMadeAgainAfterTheExitEventReleasedIt) {
    // The exit event comes before the window closes; a name kept past it
    // would be stale in the next window's context.
    ofDrawBitmapString("one", 100, 100);
    ofEventArgs args;
    ofNotifyEvent(ofEvents().exit, args);
    glClear(GL_COLOR_BUFFER_BIT);
    ofDrawBitmapString("two", 100, 100);
    expectGlyphs({"two"}, 100, 100);
}

// What such a draw costs against a frame is bench/overlay's to measure; here
// every one of its glyphs has to come out, on its line and in its cell.
TEST_F(DrawTest, ThousandCharacterOverlayDrawsEveryGlyphOnItsLine) {
    // The help overlay's size: 33 lines of 40 characters.
    std::vector<std::string> lines;
    std::string text;
    for (int line = 0; line < 33; ++line) {
        lines.push_back(std::string(40, static_cast<char>('A' + line % 26)));
        text += lines.back() + "\n";
    }
    ofDrawBitmapStringHighlight(text, 10, 20, ofColor(0, 0, 0, 100), ofColor(255, 255, 255, 200));
    expectGlyphs(lines, 10, 20);
}

} // namespace
