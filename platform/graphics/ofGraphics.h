#pragma once
// Immediate-mode drawing: the style and matrix stacks, colours, blending,
// lines, circles, ellipses, rectangles and bitmap text.
//
//     ofPushStyle();
//     ofNoFill();
//     ofSetColor(255, 0, 0);          // red outline,
//     ofSetLineWidth(2);              // two pixels wide
//     ofDrawCircle(100, 100, 10);
//     ofPopStyle();                   // colour, fill, width, blending as before
//
// Everything here is for the main thread and, except the style setters, needs
// the window's GL context (drawing without one does nothing). Coordinates are
// those of the current matrices: after the window's screen setup (or
// ofSetupScreenOrtho) window pixels with the origin at the top-left corner
// and y down. A function leaves GL state as it found it unless changing it is
// its job (the style setters, blending, the matrix functions, ofClear's
// buffer contents, ofSetupScreenOrtho's matrices).
//
// The style (ofStyle.h) is kept here and mirrored in GL: ofSetColor sets the
// current GL colour, ofSetLineWidth the GL line width, the blend functions
// the GL blend state. Code that changes those with GL calls directly (a mask
// with its own glBlendFunc) gets them back by ofPopStyle, which applies the
// restored colour, line width and blend mode to GL again.

#include <string>

#include <glm/vec3.hpp>

#include "ofColor.h"
#include "ofRectangle.h"
#include "ofStyle.h"

// --- Style -----------------------------------------------------------------

/// Saves the whole style (colour, fill, line width, rect mode, circle
/// resolution, blend mode) on the style stack.
void ofPushStyle();
/// Restores the style saved by the matching ofPushStyle and applies its
/// colour, line width and blend mode to GL again, whatever GL calls changed
/// in between. Without a matching push: logs a warning ("ofPopStyle") and
/// changes nothing.
void ofPopStyle();
/// The current style.
ofStyle ofGetStyle();
/// Makes `style` the current style and applies it to GL.
void ofSetStyle(const ofStyle& style);

/// Sets the drawing colour to the grey level `gray` (0..255), opaque.
void ofSetColor(int gray);
/// Sets the drawing colour to the grey level `gray` with `alpha` (0..255).
void ofSetColor(int gray, int alpha);
/// Sets the drawing colour, opaque. Channels are clamped into 0..255.
void ofSetColor(int r, int g, int b);
/// Sets the drawing colour with alpha. Channels are clamped into 0..255.
void ofSetColor(int r, int g, int b, int a);
/// Sets the drawing colour, alpha included.
void ofSetColor(const ofColor& color);
/// Sets the drawing colour to `color`'s red, green and blue with `alpha`.
void ofSetColor(const ofColor& color, int alpha);

/// Shapes are drawn filled from now on.
void ofFill();
/// Shapes are drawn as outlines from now on (in the current line width).
void ofNoFill();
/// OF_FILLED or OF_OUTLINE.
ofFillFlag ofGetFill();

/// Sets the width of lines and outlines in pixels. A width of 0 or less is
/// refused with a warning ("ofSetLineWidth").
void ofSetLineWidth(float width);

/// Chooses what the (x, y) of ofDrawRectangle is: corner or centre.
void ofSetRectMode(ofRectMode mode);
/// The current rect mode.
ofRectMode ofGetRectMode();

/// Number of segments of circles and ellipses drawn from now on (at least 3;
/// smaller numbers are raised to 3). 20 by default.
void ofSetCircleResolution(int resolution);

/// Switches on blending by source alpha (s * a + d * (1 - a)). Issues its GL
/// calls every time, even when the style says alpha blending already: the
/// GL blend state may have been changed directly since.
void ofEnableAlphaBlending();
/// Switches blending off (the style's blend mode becomes OF_BLENDMODE_DISABLED).
void ofDisableAlphaBlending();
/// Sets the blend mode and applies it to GL (every time, as above).
void ofEnableBlendMode(ofBlendMode mode);
/// The same as ofDisableAlphaBlending.
void ofDisableBlendMode();

// --- Buffers and projection --------------------------------------------------

/// Clears the colour buffer to (r, g, b, a), each 0..255, and the depth
/// buffer, within the scissor box if one is on. The GL clear colour is left
/// as found.
void ofClear(float r, float g, float b, float a = 0.0f);
/// Clears to the grey level `brightness` with `alpha` (0..255).
void ofClear(float brightness, float alpha = 0.0f);
/// Clears to `color`.
void ofClear(const ofColor& color);

/// Sets an orthographic projection in pixels with the origin at the top-left
/// corner and y down, width x height pixels large (-1: the width or height of
/// the current viewport), depth range near..far, and resets the modelview
/// matrix; the modelview matrix stays the current matrix mode. The viewport
/// is not changed. A width or height that comes out 0 or less is refused with
/// a warning ("ofSetupScreenOrtho") and changes nothing; near equal to far is
/// warned about the same way and -1..1 used instead.
/// Inside a frame buffer the picture keeps the orientation of a loaded image:
/// what is drawn at the top left lands at texture coordinate (0, 0).
void ofSetupScreenOrtho(float width = -1.0f, float height = -1.0f, float nearDist = -1.0f, float farDist = 1.0f);

// --- Matrices ------------------------------------------------------------------
// These work on GL's own fixed-function modelview stack, so direct GL matrix
// calls between a push and its pop (glMultMatrixf for a perspective warp) are
// undone by the pop. Each makes the modelview matrix the current matrix mode.

/// Saves the modelview matrix. When GL's stack is full: logs a warning
/// ("ofPushMatrix") and saves nothing.
void ofPushMatrix();
/// Restores the modelview matrix saved last. With nothing saved: logs a
/// warning ("ofPopMatrix") and changes nothing.
void ofPopMatrix();
/// Moves what is drawn next by (x, y, z).
void ofTranslate(float x, float y, float z = 0.0f);
/// Moves what is drawn next by `offset`.
void ofTranslate(const glm::vec3& offset);
/// Scales what is drawn next by (x, y, z) about the current origin.
void ofScale(float x, float y, float z = 1.0f);
/// Scales what is drawn next by `amount` along x, y and z.
void ofScale(float amount);
/// Rotates what is drawn next by `degrees` about the z axis (clockwise on
/// screen, since y points down).
void ofRotateDeg(float degrees);
/// Rotates what is drawn next by `degrees` about the axis (axisX, axisY, axisZ).
void ofRotateDeg(float degrees, float axisX, float axisY, float axisZ);

// --- Shapes ----------------------------------------------------------------------
// Shapes use the current colour; circles, ellipses and rectangles are filled
// or outlined as the style says, outlines and lines in the current line width.

/// Draws a line from (x1, y1) to (x2, y2).
void ofDrawLine(float x1, float y1, float x2, float y2);
/// Draws a line from (x1, y1, z1) to (x2, y2, z2).
void ofDrawLine(float x1, float y1, float z1, float x2, float y2, float z2);
/// Draws a line from `from` to `to`.
void ofDrawLine(const glm::vec3& from, const glm::vec3& to);

/// Draws a circle of `radius` centred on (x, y) with the current circle resolution.
void ofDrawCircle(float x, float y, float radius);
/// Draws a circle of `radius` centred on (x, y, z).
void ofDrawCircle(float x, float y, float z, float radius);
/// Draws a circle of `radius` centred on `center`.
void ofDrawCircle(const glm::vec3& center, float radius);

/// Draws an ellipse `width` wide and `height` high centred on (x, y).
void ofDrawEllipse(float x, float y, float width, float height);
/// Draws an ellipse centred on (x, y, z).
void ofDrawEllipse(float x, float y, float z, float width, float height);
/// Draws an ellipse centred on `center`.
void ofDrawEllipse(const glm::vec3& center, float width, float height);

/// Draws a rectangle; (x, y) is its top-left corner or its centre, as the
/// rect mode says. A filled rectangle covers exactly the pixels whose centres
/// lie inside it.
void ofDrawRectangle(float x, float y, float width, float height);
/// Draws `rectangle` (its x, y read through the rect mode, as above).
void ofDrawRectangle(const ofRectangle& rectangle);
/// Draws a rectangle at `position` (z included), read through the rect mode.
void ofDrawRectangle(const glm::vec3& position, float width, float height);

// --- Bitmap text -----------------------------------------------------------------
// The fixed 8 x 13 font of ofBitmapFont.h: (x, y) is the baseline of the first
// line, a line feed starts the next line 13 pixels lower.

/// Draws `text` at (x, y) in the current colour, blended as the style says.
void ofDrawBitmapString(const std::string& text, float x, float y);
/// Draws `text` at (position.x, position.y).
void ofDrawBitmapString(const std::string& text, const glm::vec3& position);

/// Draws `text` at (x, y) in `foreground` over a box of `background` that
/// covers the text with 4 pixels to spare on every side (box corner
/// (x - 4, y - 15), one line is 21 pixels high). Box and text are blended by
/// their alpha whatever the current blend mode, which is left as found, and
/// so is the current colour. An empty text draws nothing.
void ofDrawBitmapStringHighlight(const std::string& text, float x, float y,
                                 const ofColor& background = ofColor(0, 0, 0, 255),
                                 const ofColor& foreground = ofColor(255, 255, 255, 255));
/// The same at (position.x, position.y).
void ofDrawBitmapStringHighlight(const std::string& text, const glm::vec3& position,
                                 const ofColor& background = ofColor(0, 0, 0, 255),
                                 const ofColor& foreground = ofColor(255, 255, 255, 255));
