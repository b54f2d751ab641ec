// Text layout and drawing for the bitmap font: all glyphs live in one alpha
// texture; a string becomes one array of textured quads.
#include "ofBitmapFont.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "ofBitmapFontData.h"
#include "ofEvents.h"
#include "ofGL.h"
#include "ofLog.h"

static_assert(ofBitmapFont::cellWidth == ofBitmapFontData::cellWidth, "the font data's cell width changed");
static_assert(ofBitmapFont::lineHeight == ofBitmapFontData::cellHeight, "the font data's cell height changed");
static_assert(ofBitmapFont::ascent == ofBitmapFontData::ascent, "the font data's ascent changed");
static_assert(ofBitmapFont::descent == ofBitmapFontData::descent, "the font data's descent changed");

namespace {

constexpr int tabColumns = 4;

// The atlas holds cell c (code point 0..255) at column c % 32, row c / 32:
// 256 x 104 pixels used of a 256 x 128 texture (powers of two, to be safe
// with any GL 2.1 driver).
constexpr int atlasColumns = 32;
constexpr int atlasWidth = 256;
constexpr int atlasHeight = 128;

/// Decodes the UTF-8 character that starts at `i` and moves `i` past it. A
/// byte that starts no valid sequence is taken as Latin-1, or as '?' where
/// Latin-1 has a control character (0x80..0x9F), so that it stays visible.
std::uint32_t nextCodePoint(const std::string& text, std::size_t& i) {
    const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(text[at]); };
    const unsigned char lead = byte(i);
    const std::uint32_t asLatin1 = lead >= 0xA0 ? lead : static_cast<std::uint32_t>('?');
    int length = 0;
    std::uint32_t codePoint = 0;
    if (lead < 0x80) {
        ++i;
        return lead;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        codePoint = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        codePoint = lead & 0x0Fu;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        codePoint = lead & 0x07u;
    }
    if (length == 0 || i + static_cast<std::size_t>(length) > text.size()) {
        ++i;
        return asLatin1;
    }
    for (int k = 1; k < length; ++k) {
        const unsigned char next = byte(i + static_cast<std::size_t>(k));
        if ((next & 0xC0u) != 0x80u) {
            ++i;
            return asLatin1;
        }
        codePoint = (codePoint << 6) | (next & 0x3Fu);
    }
    // Overlong forms and code points past U+10FFFF are not valid UTF-8.
    const std::uint32_t smallest = length == 3 ? 0x800u : (length == 4 ? 0x10000u : 0x80u);
    if (codePoint < smallest || codePoint > 0x10FFFFu) {
        ++i;
        return asLatin1;
    }
    i += static_cast<std::size_t>(length);
    return codePoint;
}

bool hasGlyph(std::uint32_t codePoint) {
    return (codePoint >= 32 && codePoint <= 126) || (codePoint >= 160 && codePoint <= 255);
}

/// Walks the layout of `text`, calling `place(column, line, cell)` for every
/// character that takes room (blanks included); returns the number of
/// columns of the longest line and the number of lines.
template <typename Place>
void layout(const std::string& text, int& columns, int& lines, Place place) {
    int column = 0;
    int line = 0;
    columns = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        const std::uint32_t codePoint = nextCodePoint(text, i);
        if (codePoint == '\n') {
            column = 0;
            ++line;
            continue;
        }
        if (codePoint == '\r') {
            column = 0;
            continue;
        }
        if (codePoint == '\t') {
            column = (column / tabColumns + 1) * tabColumns;
            columns = std::max(columns, column);
            continue;
        }
        int cell = 0;
        if (hasGlyph(codePoint)) {
            cell = static_cast<int>(codePoint);
        } else if (codePoint >= 256) {
            cell = '?';
        } else {
            continue; // a control character
        }
        place(column, line, cell);
        ++column;
        columns = std::max(columns, column);
    }
    lines = line + 1;
}

/// The glyph texture of the current window and the scratch array of quads.
/// Never destroyed: the exit listener refers to it, and the core events may
/// be gone before static destructors of this file would run.
class GlyphAtlas {
public:
    /// The texture, made (and bound to GL_TEXTURE_2D of the active unit) on
    /// first use; 0 when GL cannot make it.
    GLuint texture() {
        if (name == 0) create();
        return name;
    }

    void release() {
        if (name != 0) {
            glDeleteTextures(1, &name);
            name = 0;
        }
        if (listening) {
            ofRemoveListener(ofEvents().exit, this, &GlyphAtlas::onExit, OF_EVENT_ORDER_AFTER_APP);
            listening = false;
        }
    }

    /// Four vertices of (x, y, s, t) per glyph; keeps its memory between draws.
    std::vector<GLfloat> quads;

private:
    void onExit(ofEventArgs&) { release(); }

    void create() {
        std::vector<unsigned char> alpha(static_cast<std::size_t>(atlasWidth) * atlasHeight, 0);
        for (int cell = 0; cell < 256; ++cell) {
            const int left = (cell % atlasColumns) * ofBitmapFontData::cellWidth;
            const int top = (cell / atlasColumns) * ofBitmapFontData::cellHeight;
            for (int row = 0; row < ofBitmapFontData::cellHeight; ++row) {
                const unsigned char bits = ofBitmapFontData::glyphs[cell][row];
                for (int column = 0; column < ofBitmapFontData::cellWidth; ++column) {
                    if (bits & (0x80u >> column)) {
                        alpha[static_cast<std::size_t>(top + row) * atlasWidth + static_cast<std::size_t>(left + column)] = 255;
                    }
                }
            }
        }
        // Errors raised before this point are not ours to report (bounded:
        // a lost context may report an error on every call).
        for (int k = 0; k < 32 && glGetError() != GL_NO_ERROR; ++k) {
        }
        // The caller has saved the texture and pixel-store state; a pixel
        // unpack buffer left bound would make glTexImage2D read from it.
        GLint unpackBuffer = 0;
        glGetIntegerv(GL_PIXEL_UNPACK_BUFFER_BINDING, &unpackBuffer);
        if (unpackBuffer != 0) glBindBuffer(GL_PIXEL_UNPACK_BUFFER, 0);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
        glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
        glGenTextures(1, &name);
        glBindTexture(GL_TEXTURE_2D, name);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_ALPHA8, atlasWidth, atlasHeight, 0, GL_ALPHA, GL_UNSIGNED_BYTE, alpha.data());
        if (unpackBuffer != 0) glBindBuffer(GL_PIXEL_UNPACK_BUFFER, static_cast<GLuint>(unpackBuffer));
        const GLenum error = glGetError();
        if (error != GL_NO_ERROR) {
            ofLogError("ofBitmapFont") << "Cannot make the glyph texture (GL error 0x" << std::hex << error
                                       << "); text is not drawn";
            glDeleteTextures(1, &name);
            name = 0;
            return;
        }
        if (!listening) {
            ofAddListener(ofEvents().exit, this, &GlyphAtlas::onExit, OF_EVENT_ORDER_AFTER_APP);
            listening = true;
        }
    }

    GLuint name = 0;
    bool listening = false;
};

GlyphAtlas& atlas() {
    static GlyphAtlas* instance = new GlyphAtlas;
    return *instance;
}

void appendQuad(std::vector<GLfloat>& quads, float left, float top, int cell) {
    const float right = left + static_cast<float>(ofBitmapFontData::cellWidth);
    const float bottom = top + static_cast<float>(ofBitmapFontData::cellHeight);
    const float s0 = static_cast<float>((cell % atlasColumns) * ofBitmapFontData::cellWidth) / atlasWidth;
    const float t0 = static_cast<float>((cell / atlasColumns) * ofBitmapFontData::cellHeight) / atlasHeight;
    const float s1 = s0 + static_cast<float>(ofBitmapFontData::cellWidth) / atlasWidth;
    const float t1 = t0 + static_cast<float>(ofBitmapFontData::cellHeight) / atlasHeight;
    const GLfloat vertices[16] = {left, top, s0, t0, right, top, s1, t0, right, bottom, s1, t1, left, bottom, s0, t1};
    quads.insert(quads.end(), vertices, vertices + 16);
}

} // namespace

ofRectangle ofBitmapFont::getBoundingBox(const std::string& text, float x, float y) {
    int columns = 0;
    int lines = 0;
    layout(text, columns, lines, [](int, int, int) {});
    return ofRectangle(x, y - static_cast<float>(ascent), static_cast<float>(columns * cellWidth),
                       static_cast<float>(lines * lineHeight));
}

void ofBitmapFont::draw(const std::string& text, float x, float y) {
    // GLEW's entry points are null until a window has initialised it.
    if (glActiveTexture == nullptr || glBindBuffer == nullptr) return;
    GlyphAtlas& glyphs = atlas();
    glyphs.quads.clear();
    int columns = 0;
    int lines = 0;
    layout(text, columns, lines, [&](int column, int line, int cell) {
        if (cell == ' ' || cell == 160) return; // blank cells write nothing
        appendQuad(glyphs.quads, x + static_cast<float>(column * cellWidth),
                   y - static_cast<float>(ascent) + static_cast<float>(line * lineHeight), cell);
    });
    if (glyphs.quads.empty()) return;

    glPushAttrib(GL_ENABLE_BIT | GL_TEXTURE_BIT | GL_COLOR_BUFFER_BIT);
    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT | GL_CLIENT_PIXEL_STORE_BIT);
    GLint arrayBuffer = 0;
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &arrayBuffer);
    if (arrayBuffer != 0) glBindBuffer(GL_ARRAY_BUFFER, 0);
    glActiveTexture(GL_TEXTURE0);
    glClientActiveTexture(GL_TEXTURE0);

    const GLuint texture = glyphs.texture();
    if (texture != 0) {
        // A rectangle or cube-map target left enabled on unit 0 would take
        // precedence over the 2D texture.
        if (GLEW_ARB_texture_rectangle) glDisable(GL_TEXTURE_RECTANGLE_ARB);
        glDisable(GL_TEXTURE_CUBE_MAP);
        glDisable(GL_TEXTURE_3D);
        glDisable(GL_TEXTURE_1D);
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, texture);
        // The glyph's alpha times the current colour; empty texels are
        // dropped whatever the blend state.
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        glEnable(GL_ALPHA_TEST);
        glAlphaFunc(GL_GREATER, 0.0f);
        glDisable(GL_LIGHTING);
        glDisable(GL_CULL_FACE);

        glDisableClientState(GL_COLOR_ARRAY);
        glDisableClientState(GL_NORMAL_ARRAY);
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        const GLsizei stride = 4 * sizeof(GLfloat);
        glVertexPointer(2, GL_FLOAT, stride, glyphs.quads.data());
        glTexCoordPointer(2, GL_FLOAT, stride, glyphs.quads.data() + 2);
        glDrawArrays(GL_QUADS, 0, static_cast<GLsizei>(glyphs.quads.size() / 4));
    }

    if (arrayBuffer != 0) glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(arrayBuffer));
    glPopClientAttrib();
    glPopAttrib();
}

void ofBitmapFont::releaseTexture() { atlas().release(); }
