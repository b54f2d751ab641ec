#pragma once
// The fixed 8 x 13 bitmap font behind ofDrawBitmapString.

#include <string>

#include "ofRectangle.h"

/// The platform's one bitmap font: cells of 8 x 13 pixels from the
/// public-domain X11 "fixed" face (ofBitmapFontData.h, made by
/// scripts/make-bitmap-font).
///
/// Layout of a text drawn at (x, y), in the current coordinates (window
/// pixels, y down, unless the matrix was changed):
/// - (x, y) is the left end of the first line's baseline: capitals stand on
///   it, descenders hang below. Cell c of line l covers x + 8c .. x + 8c + 8
///   horizontally and y - 11 + 13l .. y + 2 + 13l vertically.
/// - A line feed starts a new line 13 pixels below, back at x; a carriage
///   return goes back to x on the same line (so "\r\n" is one line feed); a
///   tab moves on to the next column that is a multiple of 4.
/// - The text is UTF-8. Code points 32..126 and 160..255 have glyphs (ASCII
///   and Latin-1); other code points from 256 on are drawn as '?'; other
///   control characters take no room. A byte that is not valid UTF-8 counts as
///   the Latin-1 character of that value, or as '?' where that is a control
///   character (0x80..0x9F).
///
/// All members are for the main thread.
class ofBitmapFont {
public:
    /// Width of one cell, the horizontal advance per character.
    static constexpr int cellWidth = 8;
    /// Height of one cell, the vertical advance per line.
    static constexpr int lineHeight = 13;
    /// Rows of the cell above the baseline and below it.
    static constexpr int ascent = 11;
    static constexpr int descent = 2;

    /// The area the cells of `text` cover when drawn at (x, y): from
    /// (x, y - 11), as wide as the longest line and 13 pixels per line (an
    /// empty text is one empty line: width 0, height 13). Needs no GL context.
    static ofRectangle getBoundingBox(const std::string& text, float x, float y);

    /// Draws `text` at (x, y) in the current GL colour, through the current
    /// matrices and blend state; only the glyphs' own pixels are written.
    /// Needs a GL context (without one it does nothing); leaves GL state as
    /// found. The glyphs are one texture uploaded at the first call in a
    /// window and released when the application's exit event fires, before
    /// the window closes; all the glyphs of one call are one draw call.
    static void draw(const std::string& text, float x, float y);

    /// Deletes the glyph texture now (it is made again by the next draw).
    /// Needs the GL context the texture was made in.
    static void releaseTexture();
};
