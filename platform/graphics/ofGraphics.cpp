// Immediate-mode drawing on the fixed-function GL 2.1 pipeline. Shapes use
// glBegin/glEnd: they have a few dozen vertices, and immediate mode touches
// no buffer, array or texture state that would need saving.
#include "ofGraphics.h"

#include "ofFbo.h"

#include <cmath>
#include <vector>

#include <glm/vec2.hpp>

#include "ofBitmapFont.h"
#include "ofDrawBatch.h"
#include "ofGL.h"
#include "ofLog.h"

namespace {

constexpr double pi = 3.14159265358979323846;
// Three points are the fewest that enclose an area. drawEllipse also reads circle[0], so the table
// must not become empty.
constexpr int minimumCircleResolution = 3;
// Far more than any drawing code nests; reaching it means pops are missing.
constexpr std::size_t styleStackWarningDepth = 64;

// The fields of style are the record that drawing code reads. Colour, line width and blend mode
// are also mirrored in GL; fill, rect mode and circle resolution exist only here and take effect
// when a shape is drawn.
struct GraphicsState {
    ofStyle style;
    std::vector<ofStyle> styleStack;
    // cos and sin of the circle's segment angles, remade when the resolution
    // changes, so drawing a circle computes no trigonometry.
    std::vector<glm::vec2> unitCircle;
};

// The state is built on the first call, so it exists before whichever function asks for it first,
// and every caller shares the one instance.
GraphicsState& state() {
    static GraphicsState graphics;
    return graphics;
}

// Returns one point per segment on the circle of radius 1. The table's size serves as the cache
// key: it is refilled only when it differs from the current resolution. Resolution 4 gives a step
// of pi / 2 and the points (1, 0), (0, 1), (-1, 0), (0, -1). The first point is not repeated at
// the end, so callers close the shape themselves.
const std::vector<glm::vec2>& unitCircle() {
    GraphicsState& graphics = state();
    // The cast relies on the setters keeping the resolution at 3 or more; a negative value would
    // turn into a huge size.
    const auto resolution = static_cast<std::size_t>(graphics.style.circleResolution);
    if (graphics.unitCircle.size() != resolution) {
        graphics.unitCircle.resize(resolution);
        const double step = 2.0 * pi / static_cast<double>(resolution);
        for (std::size_t i = 0; i < resolution; ++i) {
            const double angle = step * static_cast<double>(i);
            graphics.unitCircle[i] = glm::vec2(static_cast<float>(std::cos(angle)), static_cast<float>(std::sin(angle)));
        }
    }
    return graphics.unitCircle;
}

void applyColor(const ofColor& color) { glColor4ub(color.r, color.g, color.b, color.a); }

void applyLineWidth(float width) { glLineWidth(width); }

// Touches GL only; the caller records the mode in the style. Disabling leaves factors and equation
// as they are, which is harmless because each other mode sets its factors again, and the equation
// too once its pointer is loaded.
void applyBlendMode(ofBlendMode mode) {
    if (mode == OF_BLENDMODE_DISABLED) {
        glDisable(GL_BLEND);
        return;
    }
    glEnable(GL_BLEND);
    // glBlendEquation comes through GLEW and is null before a window exists.
    const bool haveEquation = glBlendEquation != nullptr;
    // Set for each mode, because the equation left by a subtract would otherwise also apply to the
    // modes that add.
    if (haveEquation) glBlendEquation(mode == OF_BLENDMODE_SUBTRACT ? GL_FUNC_REVERSE_SUBTRACT : GL_FUNC_ADD);
    switch (mode) {
    // Add and subtract share their factors and differ by the equation alone. Subtract yields
    // destination minus source * alpha: an opaque 0.5 drawn over 0.8 leaves 0.3.
    case OF_BLENDMODE_ADD:
    case OF_BLENDMODE_SUBTRACT:
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        break;
    // Yields s * d + d * (1 - a). Opaque 0.5 over 0.8 gives 0.4, while a source with colour and
    // alpha 0 leaves the destination unchanged.
    case OF_BLENDMODE_MULTIPLY:
        glBlendFunc(GL_DST_COLOR, GL_ONE_MINUS_SRC_ALPHA);
        break;
    // Yields s * (1 - d) + d, so 0.5 over 0.8 gives 0.9 and the result never passes 1. Source
    // alpha does not weaken the colour here.
    case OF_BLENDMODE_SCREEN:
        glBlendFunc(GL_ONE_MINUS_DST_COLOR, GL_ONE);
        break;
    case OF_BLENDMODE_ALPHA:
    default:
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        break;
    }
}

// Sends the mirrored part of a style to GL without comparing it with the old one, so direct GL
// changes are overwritten as well.
void applyStyle(const ofStyle& style) {
    applyColor(style.color);
    applyLineWidth(style.lineWidth);
    applyBlendMode(style.blendMode);
}

// Every ofSetColor overload ends here, which keeps the recorded colour and GL's current colour
// equal.
void setColor(const ofColor& color) {
    state().style.color = color;
    applyColor(color);
}

/// An ellipse with radii (rx, ry) around (x, y, z), filled or outlined.
void drawEllipse(float x, float y, float z, float rx, float ry) {
    // Comes before glBegin, since GL rejects most state calls between glBegin and glEnd.
    ofDrawBatch::settle();
    const std::vector<glm::vec2>& circle = unitCircle();
    if (state().style.fill == OF_FILLED) {
        glBegin(GL_TRIANGLE_FAN);
        glVertex3f(x, y, z);
        for (const glm::vec2& p : circle) glVertex3f(x + rx * p.x, y + ry * p.y, z);
        // The fan does not close by itself, so the first rim point is sent again. With 20 segments
        // that makes 22 vertices: centre, 20 rim points and the repeat. The line loop below closes
        // on its own.
        glVertex3f(x + rx * circle[0].x, y + ry * circle[0].y, z);
        glEnd();
    } else {
        glBegin(GL_LINE_LOOP);
        for (const glm::vec2& p : circle) glVertex3f(x + rx * p.x, y + ry * p.y, z);
        glEnd();
    }
}

void drawRectangle(float x, float y, float z, float width, float height) {
    ofDrawBatch::settle();
    // Moves the given centre to the corner: x = 100 with width 40 starts at 80 and ends at 120.
    if (state().style.rectMode == OF_RECTMODE_CENTER) {
        x -= width * 0.5f;
        y -= height * 0.5f;
    }
    // The four corners follow the perimeter in order, which both primitives need; swapping two of
    // them would make the sides cross.
    glBegin(state().style.fill == OF_FILLED ? GL_QUADS : GL_LINE_LOOP);
    glVertex3f(x, y, z);
    glVertex3f(x + width, y, z);
    glVertex3f(x + width, y + height, z);
    glVertex3f(x, y + height, z);
    glEnd();
}

} // namespace

// --- Style -----------------------------------------------------------------

void ofPushStyle() {
    GraphicsState& graphics = state();
    graphics.styleStack.push_back(graphics.style);
    // Tests for equality so that the warning appears when the depth reaches the limit, not on each
    // deeper push. The style is saved either way.
    if (graphics.styleStack.size() == styleStackWarningDepth) {
        ofLogWarning("ofPushStyle") << "The style stack is " << styleStackWarningDepth
                                    << " deep: an ofPopStyle is probably missing";
    }
}

void ofPopStyle() {
    GraphicsState& graphics = state();
    if (graphics.styleStack.empty()) {
        ofLogWarning("ofPopStyle") << "Nothing to pop: more ofPopStyle than ofPushStyle calls";
        return;
    }
    graphics.style = graphics.styleStack.back();
    graphics.styleStack.pop_back();
    // Fill, rect mode and circle resolution need no GL call. If the resolution changed, the next
    // ellipse rebuilds its table.
    applyStyle(graphics.style);
}

ofStyle ofGetStyle() { return state().style; }

void ofSetStyle(const ofStyle& style) {
    GraphicsState& graphics = state();
    graphics.style = style;
    // Values that the single setters would raise or refuse are corrected here, so a style filled
    // in by hand cannot break drawing. The negated comparison below also catches a NaN width.
    if (graphics.style.circleResolution < minimumCircleResolution) graphics.style.circleResolution = minimumCircleResolution;
    if (!(graphics.style.lineWidth > 0.0f)) graphics.style.lineWidth = 1.0f;
    applyStyle(graphics.style);
}

void ofSetColor(int gray) { setColor(ofColor(gray, gray, gray, 255)); }
void ofSetColor(int gray, int alpha) { setColor(ofColor(gray, gray, gray, alpha)); }
void ofSetColor(int r, int g, int b) { setColor(ofColor(r, g, b, 255)); }
void ofSetColor(int r, int g, int b, int a) { setColor(ofColor(r, g, b, a)); }
void ofSetColor(const ofColor& color) { setColor(color); }
void ofSetColor(const ofColor& color, int alpha) { setColor(ofColor(color, alpha)); }

void ofFill() { state().style.fill = OF_FILLED; }
void ofNoFill() { state().style.fill = OF_OUTLINE; }
ofFillFlag ofGetFill() { return state().style.fill; }

// A refused width, NaN included, leaves both the style and GL untouched.
void ofSetLineWidth(float width) {
    if (!(width > 0.0f)) {
        ofLogWarning("ofSetLineWidth") << "A line width must be above 0, not " << width << "; it stays "
                                       << state().style.lineWidth;
        return;
    }
    state().style.lineWidth = width;
    applyLineWidth(width);
}

void ofSetRectMode(ofRectMode mode) { state().style.rectMode = mode; }
ofRectMode ofGetRectMode() { return state().style.rectMode; }

void ofSetCircleResolution(int resolution) {
    state().style.circleResolution = resolution < minimumCircleResolution ? minimumCircleResolution : resolution;
}

void ofEnableAlphaBlending() { ofEnableBlendMode(OF_BLENDMODE_ALPHA); }
void ofDisableAlphaBlending() { ofEnableBlendMode(OF_BLENDMODE_DISABLED); }

// The alpha and disable functions all pass through here, so the style and GL change together.
void ofEnableBlendMode(ofBlendMode mode) {
    state().style.blendMode = mode;
    applyBlendMode(mode);
}

void ofDisableBlendMode() { ofEnableBlendMode(OF_BLENDMODE_DISABLED); }

// --- Buffers and projection --------------------------------------------------

void ofClear(float r, float g, float b, float a) {
    GLfloat previous[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    // The clear colour is read back from GL and restored after the clear, because GL keeps it as
    // state that other code may rely on.
    glGetFloatv(GL_COLOR_CLEAR_VALUE, previous);
    glClearColor(r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glClearColor(previous[0], previous[1], previous[2], previous[3]);
}

void ofClear(float brightness, float alpha) { ofClear(brightness, brightness, brightness, alpha); }

void ofClear(const ofColor& color) { ofClear(color.r, color.g, color.b, color.a); }

void ofSetupScreenOrtho(float width, float height, float nearDist, float farDist) {
    // Only negative sizes are taken from the viewport. A 0 passes through and is refused below, as
    // is a NaN or an empty viewport.
    if (width < 0.0f || height < 0.0f) {
        GLint viewport[4] = {0, 0, 0, 0};
        glGetIntegerv(GL_VIEWPORT, viewport);
        if (width < 0.0f) width = static_cast<float>(viewport[2]);
        if (height < 0.0f) height = static_cast<float>(viewport[3]);
    }
    if (!(width > 0.0f) || !(height > 0.0f)) {
        ofLogWarning("ofSetupScreenOrtho") << "Cannot set up a screen of " << width << " x " << height
                                           << " pixels; the matrices stay as they are";
        return;
    }
    // glOrtho rejects equal planes with an error and would leave the identity matrix loaded.
    if (nearDist == farDist) {
        ofLogWarning("ofSetupScreenOrtho") << "The near and far planes are both " << nearDist << "; using -1 and 1";
        nearDist = -1.0f;
        farDist = 1.0f;
    }
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // With height 480, y = 0 maps to -1 (the lowest row) in a frame buffer and to +1 (the top) in
    // the window. The flip also reverses the winding of triangles, which matters when faces are
    // culled.
    if (ofIsDrawingIntoFbo()) {
        // A frame buffer's row 0 is its texture's first row, which holds the
        // top of the picture (as a loaded image's does): y = 0 must land there.
        glOrtho(0.0, width, 0.0, height, nearDist, farDist);
    } else {
        // Top and bottom swapped: y grows downwards from the top-left corner.
        glOrtho(0.0, width, height, 0.0, nearDist, farDist);
    }
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

// --- Matrices ------------------------------------------------------------------

void ofPushMatrix() {
    glMatrixMode(GL_MODELVIEW);
    GLint depth = 0;
    GLint maximum = 0;
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
    glGetIntegerv(GL_MAX_MODELVIEW_STACK_DEPTH, &maximum);
    // The depth includes the current matrix, so a stack of 32 takes 31 pushes. If GL gives no
    // maximum, it stays 0 and this test is skipped.
    if (maximum > 0 && depth >= maximum) {
        ofLogWarning("ofPushMatrix") << "The modelview stack is full (" << maximum
                                     << " matrices): an ofPopMatrix is probably missing";
        return;
    }
    glPushMatrix();
}

void ofPopMatrix() {
    glMatrixMode(GL_MODELVIEW);
    GLint depth = 0;
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
    // A depth of 1 is the current matrix alone, with nothing saved beneath it.
    if (depth <= 1) {
        ofLogWarning("ofPopMatrix") << "Nothing to pop: more ofPopMatrix than ofPushMatrix calls";
        return;
    }
    glPopMatrix();
}

// GL multiplies on the right, so the call made last acts on vertices first. After ofTranslate(100,
// 0) and ofScale(2), x = 10 lands at 120; in the opposite order it lands at 220.
void ofTranslate(float x, float y, float z) {
    glMatrixMode(GL_MODELVIEW);
    glTranslatef(x, y, z);
}

void ofTranslate(const glm::vec3& offset) { ofTranslate(offset.x, offset.y, offset.z); }

void ofScale(float x, float y, float z) {
    glMatrixMode(GL_MODELVIEW);
    glScalef(x, y, z);
}

void ofScale(float amount) { ofScale(amount, amount, amount); }

void ofRotateDeg(float degrees) { ofRotateDeg(degrees, 0.0f, 0.0f, 1.0f); }

void ofRotateDeg(float degrees, float axisX, float axisY, float axisZ) {
    glMatrixMode(GL_MODELVIEW);
    glRotatef(degrees, axisX, axisY, axisZ);
}

// --- Shapes ----------------------------------------------------------------------

void ofDrawLine(float x1, float y1, float x2, float y2) { ofDrawLine(x1, y1, 0.0f, x2, y2, 0.0f); }

void ofDrawLine(float x1, float y1, float z1, float x2, float y2, float z2) {
    ofDrawBatch::settle();
    glBegin(GL_LINES);
    glVertex3f(x1, y1, z1);
    glVertex3f(x2, y2, z2);
    glEnd();
}

void ofDrawLine(const glm::vec3& from, const glm::vec3& to) { ofDrawLine(from.x, from.y, from.z, to.x, to.y, to.z); }

void ofDrawCircle(float x, float y, float radius) { drawEllipse(x, y, 0.0f, radius, radius); }
void ofDrawCircle(float x, float y, float z, float radius) { drawEllipse(x, y, z, radius, radius); }
void ofDrawCircle(const glm::vec3& center, float radius) { drawEllipse(center.x, center.y, center.z, radius, radius); }

// Width and height are halved into radii: 100 x 40 becomes 50 and 20. The rect mode has no
// influence on ellipses.
void ofDrawEllipse(float x, float y, float width, float height) {
    drawEllipse(x, y, 0.0f, width * 0.5f, height * 0.5f);
}
void ofDrawEllipse(float x, float y, float z, float width, float height) {
    drawEllipse(x, y, z, width * 0.5f, height * 0.5f);
}
void ofDrawEllipse(const glm::vec3& center, float width, float height) {
    drawEllipse(center.x, center.y, center.z, width * 0.5f, height * 0.5f);
}

void ofDrawRectangle(float x, float y, float width, float height) { drawRectangle(x, y, 0.0f, width, height); }
void ofDrawRectangle(const ofRectangle& rectangle) {
    drawRectangle(rectangle.x, rectangle.y, 0.0f, rectangle.width, rectangle.height);
}
void ofDrawRectangle(const glm::vec3& position, float width, float height) {
    drawRectangle(position.x, position.y, position.z, width, height);
}

// --- Bitmap text -----------------------------------------------------------------

void ofDrawBitmapString(const std::string& text, float x, float y) { ofBitmapFont::draw(text, x, y); }

// The font draws in the plane, so position.z is ignored.
void ofDrawBitmapString(const std::string& text, const glm::vec3& position) {
    ofBitmapFont::draw(text, position.x, position.y);
}

void ofDrawBitmapStringHighlight(const std::string& text, float x, float y, const ofColor& background,
                                 const ofColor& foreground) {
    if (text.empty()) return;
    constexpr float padding = 4.0f;
    // The box is measured from the same baseline the text is drawn at. For one line at y = 100 it
    // spans 89 to 102, and the padding widens that to 85 and 106.
    const ofRectangle box = ofBitmapFont::getBoundingBox(text, x, y);
    const float left = box.x - padding;
    const float top = box.y - padding;
    const float right = box.x + box.width + padding;
    const float bottom = box.y + box.height + padding;

    ofDrawBatch::settle();
    // Blending and the current colour come back with the pop.
    glPushAttrib(GL_COLOR_BUFFER_BIT | GL_ENABLE_BIT | GL_CURRENT_BIT);
    glEnable(GL_BLEND);
    // Without this, a subtract mode's equation would still apply to box and text.
    if (glBlendEquation != nullptr) glBlendEquation(GL_FUNC_ADD);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Uses applyColor rather than setColor, so the style keeps its own colour and agrees with GL
    // again after the pop.
    applyColor(background);
    glBegin(GL_QUADS);
    glVertex2f(left, top);
    glVertex2f(right, top);
    glVertex2f(right, bottom);
    glVertex2f(left, bottom);
    glEnd();
    // Must follow the box's glEnd and precede the text, which is drawn over the box.
    applyColor(foreground);
    ofBitmapFont::draw(text, x, y);
    glPopAttrib();
}

void ofDrawBitmapStringHighlight(const std::string& text, const glm::vec3& position, const ofColor& background,
                                 const ofColor& foreground) {
    ofDrawBitmapStringHighlight(text, position.x, position.y, background, foreground);
}
