// The help overlay: its text, its visibility and what it draws (pixels read back).

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/vec4.hpp>

#include "GlTestWindow.h"
#include "ofAppRunner.h"
#include "ofGL.h"
#include "ofGraphics.h"

#include "application/Info.h"

namespace {

using ofx::velmora::Info;

// The leading spaces are kept as a count because the drawing test turns them into a position: text
// after n blanks starts in the cell at x = 10 + 8 n.
struct HelpLine {
    int blanks;
    const char* text;
};

// The help text line by line: leading blanks, then the rest.
const std::vector<HelpLine> helpLines = {
    {0, "There are 4 modes:"},
    {0, ""},
    {1, "1. Presentation mode"},
    {1, "2. Texture mapping mode"},
    {2, "- Press \"<\" and \">\" to select previous or next vertex"},
    {2, "- Press <SPACE> to play/pause the video"},
    {1, "3. Projection mapping mode"},
    {2, "- Press <,> and <.> to select previous or next surface"},
    {2, "- Press \"<\" and \">\" to select previous or next vertex"},
    {2, "- Press <t> to add new Triangle surface"},
    {2, "- Press <q> to add new Quad surface"},
    {2, "- Press <r> to add a new ciRcle surface"},
    {2, "- Press <p> to toggle Perspective warping while quad surface selected"},
    {2, "- Press <F> to expand selected quad surface to fill screen"},
    {2, "- Press <g> to add new Grid surface"},
    {2, "- Press <[> and <]> to remove or add columns to selected grid surface"},
    {2, "- Press <{> and <}> to remove or add rows to selected grid surface"},
    {2, "- Press <+> and <-> to scale surface up and down"},
    {2, "- Press <9> and <0> to move selected surface one layer up or down"},
    {2, "- Press <l> to hide/show Layer panel"},
    {2, "- Press <BACKSPACE> to delete selection"},
    {2, "- Press <SPACE> to play/pause the video"},
    {2, "- Type  <new> to clear composition"},
    {2, "- Type  <ext> to exit to command line interface"},
    {2, "- Type  <rbt> to reboot"},
    {2, "- Type  <sdn> to shutdown"},
    {1, "4. Source selection mode"},
    {0, ""},
    {0, "You can switch between the modes by using <1>, <2>, <3> and <4> keys on the keyboard."},
    {0, ""},
    {0, "Press <s> to save the composition"},
    {0, "Press <z> to undo"},
    {0, "Press <i> to hide this message"},
};

// The line break goes before each line except the first, so 33 lines get 32 breaks and the text
// does not end in one. An entry with no blanks and no text becomes an empty line.
std::string helpText() {
    std::string text;
    for (std::size_t i = 0; i < helpLines.size(); ++i) {
        if (i > 0) text += '\n';
        text += std::string(static_cast<std::size_t>(helpLines[i].blanks), ' ') + helpLines[i].text;
    }
    return text;
}

TEST(Info, StartsHiddenWithTheHelpText) {
    const Info info;
    EXPECT_FALSE(info.isVisible());
    // These two fixed numbers guard the table itself; the 1319 characters include the 32 line
    // breaks.
    ASSERT_EQ(helpLines.size(), 33u);
    EXPECT_EQ(info.getText().size(), 1319u);
    EXPECT_EQ(info.getText(), helpText());
    EXPECT_NE(info.getText().back(), '\n');
}

// The text is replaced once while hidden and once while shown, since a setText that forced either
// state would pass one of the two checks.
TEST(Info, ToggleFlipsVisibilityAndSetTextKeepsIt) {
    Info info;
    info.setText("replaced\nwhile hidden");
    EXPECT_FALSE(info.isVisible()) << "setText showed the overlay";
    EXPECT_EQ(info.getText(), "replaced\nwhile hidden");
    info.toggle();
    EXPECT_TRUE(info.isVisible());
    info.setText("");
    EXPECT_TRUE(info.isVisible()) << "setText hid the overlay";
    EXPECT_EQ(info.getText(), "");
    info.toggle();
    EXPECT_FALSE(info.isVisible());
}

// --- Drawing ---------------------------------------------------------------

// Over a grey picture: the box (black at alpha 100) darkens it, the text
// (white at alpha 200) is brighter than the picture.
constexpr int grey = 128;
// Lies between the picture and the text. The box darkens 128 to 128 * 155 / 255 = 77, and white at
// alpha 200 over that gives 77 + 178 * 200 / 255 = 216, so neither bare picture nor box counts as
// text.
constexpr int textThreshold = 170;

/// The pixels of a rectangle of the back buffer, rows top to bottom.
class PixelBlock {
public:
    // Takes a rectangle in window pixels counted from the top left, which must lie inside the
    // window. OpenGL counts rows from the bottom, so the start row is converted: in a window 100
    // high, top 10 and height 20 start at GL row 70. The result is a copy and does not change when
    // the window is drawn on again.
    PixelBlock(int left, int top, int width, int height) : left(left), top(top), width(width), height(height) {
        std::vector<glm::u8vec4> bottomUp(static_cast<std::size_t>(width) * height);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadBuffer(GL_BACK);
        glReadPixels(left, ofGetHeight() - top - height, width, height, GL_RGBA, GL_UNSIGNED_BYTE,
                     bottomUp.data());
        pixels.resize(bottomUp.size());
        // Turns the rows over: the last row read is the topmost one and becomes row 0.
        for (int row = 0; row < height; ++row) {
            std::copy_n(&bottomUp[static_cast<std::size_t>(height - 1 - row) * width], width,
                        &pixels[static_cast<std::size_t>(row) * width]);
        }
    }
    // Takes window coordinates, not offsets into the block, and does not check them; the caller
    // must stay inside the rectangle.
    glm::u8vec4 at(int x, int y) const {
        return pixels[static_cast<std::size_t>(y - top) * width + static_cast<std::size_t>(x - left)];
    }
    /// Whether the pixel is text (brighter than the grey picture).
    bool isText(int x, int y) const { return at(x, y).r >= textThreshold; }
    // Compares colour only, not alpha, over this block's rectangle, which `other` must cover too.
    // It stops at the first difference from the top, and the message gives the red values. When
    // the blocks match, `firstDifference` is left untouched.
    bool sameAs(const PixelBlock& other, std::string& firstDifference) const {
        for (int y = top; y < top + height; ++y) {
            for (int x = left; x < left + width; ++x) {
                const glm::u8vec4 a = at(x, y);
                const glm::u8vec4 b = other.at(x, y);
                if (a.r != b.r || a.g != b.g || a.b != b.b) {
                    firstDifference = "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") is " +
                                      std::to_string(a.r) + ", expected " + std::to_string(b.r);
                    return false;
                }
            }
        }
        return true;
    }

private:
    int left, top, width, height;
    std::vector<glm::u8vec4> pixels;
};

class InfoDrawTest : public velmora_test::GlWindowTest {
protected:
    void SetUp() override {
        GlWindowTest::SetUp();
        if (HasFatalFailure()) return;
        // Viewport and projection together make one drawing unit one window pixel with y pointing
        // down, so the tests can use the same numbers for drawing and reading. The default style
        // removes any colour or blend mode an earlier test left behind.
        glViewport(0, 0, ofGetWidth(), ofGetHeight());
        ofSetupScreenOrtho(static_cast<float>(ofGetWidth()), static_cast<float>(ofGetHeight()));
        ofSetStyle(ofStyle());
        clearToGrey();
    }
    static void clearToGrey() { ofClear(grey, grey, grey, 255); }
    static PixelBlock wholeWindow() { return PixelBlock(0, 0, ofGetWidth(), ofGetHeight()); }
    // Walks the whole window whatever the block's size, so it needs a block from wholeWindow().
    static bool allGrey(const PixelBlock& block) {
        for (int y = 0; y < ofGetHeight(); ++y)
            for (int x = 0; x < ofGetWidth(); ++x)
                if (block.at(x, y).r != grey || block.at(x, y).g != grey || block.at(x, y).b != grey) return false;
        return true;
    }
};

TEST_F(InfoDrawTest, DrawsNothingWhileHidden) {
    Info info;
    info.draw();
    EXPECT_TRUE(allGrey(wholeWindow())) << "a hidden overlay drew";
    // Two toggles end hidden again, which catches an overlay that keeps drawing once it has been
    // shown.
    info.toggle();
    info.toggle();
    info.draw();
    EXPECT_TRUE(allGrey(wholeWindow())) << "an overlay hidden again drew";
}

TEST_F(InfoDrawTest, ShowsEveryLineOfTheHelpTextInPlace) {
    Info info;
    info.toggle();
    info.draw();
    const PixelBlock block = wholeWindow();

    // First baseline at (10, 20); 8 x 13 cells, line l in rows 9 + 13 l to 21 + 13 l.
    std::size_t longest = 0;
    for (std::size_t l = 0; l < helpLines.size(); ++l) {
        const HelpLine& line = helpLines[l];
        const std::size_t length = static_cast<std::size_t>(line.blanks) + std::string(line.text).size();
        longest = std::max(longest, length);
        SCOPED_TRACE("line " + std::to_string(l + 1) + ": \"" + line.text + "\"");
        int firstLit = -1;
        int lastLit = -1;
        const int bandTop = 9 + 13 * static_cast<int>(l);
        for (int y = bandTop; y < bandTop + 13; ++y) {
            for (int x = 0; x < ofGetWidth(); ++x) {
                if (!block.isText(x, y)) continue;
                if (firstLit < 0 || x < firstLit) firstLit = x;
                lastLit = std::max(lastLit, x);
            }
        }
        if (length == 0) {
            EXPECT_EQ(firstLit, -1) << "an empty line shows text";
            continue;
        }
        // The ink starts in the cell after the leading blanks and ends in the
        // cell of the last character.
        EXPECT_GE(firstLit, 10 + 8 * line.blanks);
        // For " 1. Presentation mode", one blank and 21 characters in all, the first ink must lie
        // in x 18 to 25 and the last in 170 to 177. Ranges are used because a glyph need not touch
        // the edges of its cell.
        EXPECT_LT(firstLit, 10 + 8 * (line.blanks + 1));
        EXPECT_GE(lastLit, 10 + 8 * (static_cast<int>(length) - 1));
        EXPECT_LT(lastLit, 10 + 8 * static_cast<int>(length));
    }
    for (int y = 9 + 13 * 33; y < ofGetHeight(); ++y) {
        for (int x = 0; x < ofGetWidth(); ++x) ASSERT_FALSE(block.isText(x, y)) << "text below the last line";
    }

    // The box: 4 pixels around the cells, darkening what lies behind it.
    const int boxLeft = 6;
    const int boxTop = 5;
    // The longest line has 85 characters, so the box ends before x = 10 + 680 + 4 = 694, and its
    // bottom before y = 442. Both are exclusive, hence the - 1 for the corner pixels.
    const int boxRight = 10 + 8 * static_cast<int>(longest) + 4; // exclusive
    const int boxBottom = 9 + 13 * 33 + 4;                         // exclusive
    const int darkened = grey * (255 - 100) / 255;
    for (const auto& corner : {std::make_pair(boxLeft, boxTop), std::make_pair(boxRight - 1, boxTop),
                               std::make_pair(boxLeft, boxBottom - 1), std::make_pair(boxRight - 1, boxBottom - 1)}) {
        EXPECT_NEAR(block.at(corner.first, corner.second).r, darkened, 2)
            << "box corner (" << corner.first << ", " << corner.second << ")";
    }
    // Just outside the box the picture must be exactly as cleared. Inside, the blended value may
    // be off by 2 for rounding.
    EXPECT_EQ(block.at(boxLeft - 1, boxTop).r, grey) << "box wider on the left";
    EXPECT_EQ(block.at(boxLeft, boxTop - 1).r, grey) << "box higher at the top";
    EXPECT_EQ(block.at(boxRight, boxBottom - 1).r, grey) << "box wider on the right";
    EXPECT_EQ(block.at(boxRight - 1, boxBottom).r, grey) << "box lower at the bottom";

    // And pixel for pixel what the platform draws for the help text itself.
    clearToGrey();
    // The reference is drawn over the same grey and in the same GL state as the overlay, so the
    // comparison needs no tolerance. `block` was read before the clearing and still holds the
    // overlay's picture.
    ofDrawBitmapStringHighlight(helpText(), 10.0f, 20.0f, ofColor(0, 0, 0, 100), ofColor(255, 255, 255, 200));
    std::string difference;
    EXPECT_TRUE(block.sameAs(wholeWindow(), difference)) << difference;
}

TEST_F(InfoDrawTest, DrawsItsTextWhiteAtAlpha200OverABlackBoxAtAlpha100) {
    Info info;
    info.setText("Help\nme");
    info.toggle();
    info.draw();
    const PixelBlock drawn = wholeWindow();

    clearToGrey();
    ofDrawBitmapStringHighlight("Help\nme", 10.0f, 20.0f, ofColor(0, 0, 0, 100), ofColor(255, 255, 255, 200));
    std::string difference;
    EXPECT_TRUE(drawn.sameAs(wholeWindow(), difference)) << difference;

    // Brightest text pixel: white at alpha 200 over the darkened grey.
    const int darkened = grey * (255 - 100) / 255;
    // Works out to 77 + 178 * 200 / 255 = 216. The area searched below is two lines of 13 rows by
    // the four 8-pixel cells of "Help"; the box alone reaches only 77, so the brightest pixel has
    // to be text.
    const int text = darkened + (255 - darkened) * 200 / 255;
    int brightest = 0;
    for (int y = 9; y < 9 + 26; ++y)
        for (int x = 10; x < 10 + 32; ++x) brightest = std::max(brightest, static_cast<int>(drawn.at(x, y).r));
    EXPECT_NEAR(brightest, text, 2);
}

TEST_F(InfoDrawTest, LeavesTheColourAndBlendModeAsFound) {
    // Unusual values on purpose: a draw that left its own white or its alpha blending switched on
    // would differ from them.
    ofSetColor(1, 2, 3, 4);
    ofDisableAlphaBlending();
    Info info;
    // The overlay has to be visible here, since a hidden one draws nothing and would leave the
    // state alone anyway.
    info.toggle();
    info.draw();
    EXPECT_EQ(ofGetStyle().color, ofColor(1, 2, 3, 4));
    // The style record and OpenGL's own switch are checked separately, because one could be
    // restored without the other.
    EXPECT_EQ(ofGetStyle().blendMode, OF_BLENDMODE_DISABLED);
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
}

} // namespace
