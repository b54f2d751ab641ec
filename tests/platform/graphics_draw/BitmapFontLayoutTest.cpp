// The bitmap font's layout rules, measured without drawing.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ofBitmapFont.h"

namespace {

// Width is the largest column reached on any line times 8, and height is the number of lines times
// 13. For "ab\nlonger\nc" that is 6 * 8 = 48 by 3 * 13 = 39.
TEST(ofBitmapFont, BoundingBoxFollowsTheLayoutRules) {
    struct Case {
        std::string name;
        std::string text;
        float width;
        float height;
    };
    // In "a\tb" the tab moves from column 1 to 4 and b ends at 5, so the width is 40. "abcd\t"
    // already stands at a stop and goes on to 8, giving 64. After a carriage return the width
    // keeps the farthest column, so "abcd\rxy" stays at 32.
    const std::vector<Case> cases = {
        {"one line", "abc", 24.0f, 13.0f},
        {"empty text is one empty line", "", 0.0f, 13.0f},
        {"line feed starts a new line; the longest line sets the width", "ab\nlonger\nc", 48.0f, 39.0f},
        {"a trailing line feed adds an empty line", "ab\n", 16.0f, 26.0f},
        {"carriage return goes back to the start of the line", "abcd\rxy", 32.0f, 13.0f},
        {"CR LF is one line feed", "ab\r\ncd", 16.0f, 26.0f},
        {"a tab moves to the next multiple of four columns", "a\tb", 40.0f, 13.0f},
        {"a tab at a tab stop moves a whole stop", "abcd\t", 64.0f, 13.0f},
        {"a two-byte UTF-8 character takes one cell", "caf\xc3\xa9", 32.0f, 13.0f},
        {"a code point beyond Latin-1 takes one cell", "\xe2\x82\xac!", 16.0f, 13.0f},
        {"a stray continuation byte takes one cell", "a\x80z", 24.0f, 13.0f},
        {"a truncated sequence takes one cell per byte", "a\xe2\x82", 24.0f, 13.0f},
        {"other control characters take no room", "a\x01\x1b" "b", 16.0f, 13.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The position given is the baseline of the first line, while the box's y is its top edge.
        const ofRectangle box = ofBitmapFont::getBoundingBox(c.text, 10.0f, 20.0f);
        EXPECT_FLOAT_EQ(box.x, 10.0f);
        EXPECT_FLOAT_EQ(box.y, 9.0f) << "the first line's cells start 11 rows above the baseline";
        EXPECT_FLOAT_EQ(box.width, c.width);
        EXPECT_FLOAT_EQ(box.height, c.height);
    }
}

} // namespace
