#pragma once
// An offscreen frame buffer whose colour lands in an ofTexture.

#include <array>

#include "ofTexture.h"

/// What ofFbo::begin sets up besides binding the frame buffer.
enum ofFboMode {
    /// Bind and set the viewport to the frame buffer only; projection and
    /// modelview matrices stay as they are (the caller sets up its own).
    OF_FBOMODE_NODEFAULTS = 0,
    /// Set up a screen projection for the frame buffer's size: pixel units,
    /// origin at the top-left corner, y down, identity modelview.
    OF_FBOMODE_PERSPECTIVE = 1,
    /// Orient the screen projection so that what is drawn at the top left
    /// lands at texture coordinate (0, 0), as row 0 of a loaded image does.
    OF_FBOMODE_MATRIXFLIP = 2
};

/// Combines begin modes (keeps the result an ofFboMode, so that begin(mode)
/// is not taken for begin(bool)).
inline ofFboMode operator|(ofFboMode a, ofFboMode b) {
    return static_cast<ofFboMode>(static_cast<int>(a) | static_cast<int>(b));
}

/// A GL framebuffer object with one colour texture attached, for drawing off
/// screen and then drawing the result like any other texture.
///
/// The texture has the orientation of a loaded image: with the default begin
/// modes what is drawn at the top-left corner is at texture coordinate
/// (0, 0), so drawing the frame buffer at (x, y) shows the picture upright.
/// Owns its GL objects (the texture is shared with copies made through
/// getTexture, which outlive the frame buffer); not copyable, movable (the
/// source is left unallocated). Needs a current OpenGL context, main thread.
class ofFbo {
public:
    /// An unallocated frame buffer. Touches no GL.
    ofFbo();
    /// Deletes the framebuffer object; ends a begin still open first.
    ~ofFbo();
    ofFbo(const ofFbo&) = delete;
    ofFbo& operator=(const ofFbo&) = delete;
    ofFbo(ofFbo&& other) noexcept;
    ofFbo& operator=(ofFbo&& other) noexcept;

    /// Creates (or recreates) a frame buffer of width x height with a colour
    /// texture of `internalFormat` (GL_RGBA by default) and no depth or
    /// stencil buffer; contents undefined until cleared. `numSamples` above 0
    /// (multisampling) is not offered: it logs a warning under
    /// "ofFbo::allocate" and allocates without. A size below 1, no GL
    /// context or an incomplete frame buffer logs an error and leaves it
    /// unallocated. Returns whether it is allocated.
    bool allocate(int width, int height, int internalFormat = 0x1908 /* GL_RGBA */, int numSamples = 0);
    /// Deletes the GL objects; the frame buffer becomes unallocated.
    void clear();

    /// Redirects drawing into the frame buffer: binds it, sets the viewport
    /// to its size and, by `mode`, the matrices (see ofFboMode). Remembers
    /// the bound framebuffer, viewport and both matrices (pushed) for end.
    /// Frame buffers nest (begin another inside); one frame buffer cannot be
    /// begun twice before its end (logged, ignored). Nothing when unallocated
    /// (with a warning under "ofFbo::begin").
    void begin(ofFboMode mode = OF_FBOMODE_PERSPECTIVE | OF_FBOMODE_MATRIXFLIP);
    /// begin(true) is begin with the perspective and matrix-flip modes,
    /// begin(false) the begin without modes.
    void begin(bool setupScreen);
    /// Restores the framebuffer, viewport, matrices and matrix mode begin
    /// found. An end without begin logs a warning and does nothing.
    void end();

    /// The colour texture (by reference; valid while the frame buffer lives
    /// and is not reallocated; copies share the GL texture).
    ofTexture& getTexture() { return texture; }
    const ofTexture& getTexture() const { return texture; }

    /// Draws the colour texture at its own size with its top-left at (x, y).
    void draw(float x, float y) const;
    /// Draws the colour texture stretched over (x, y, w, h).
    void draw(float x, float y, float w, float h) const;

    /// Size in pixels (0 when unallocated).
    float getWidth() const { return static_cast<float>(width); }
    float getHeight() const { return static_cast<float>(height); }
    /// Whether the framebuffer object and its texture exist.
    bool isAllocated() const { return framebuffer != 0; }
    /// Whether begin was called without the matching end yet.
    bool isBegun() const { return begun; }

private:
    ofTexture texture;
    unsigned int framebuffer = 0;
    int width = 0;
    int height = 0;
    bool begun = false;
    /// What begin found, for end.
    unsigned int previousFramebuffer = 0;
    std::array<int, 4> previousViewport{};
    int previousMatrixMode = 0;
};

/// Whether drawing currently goes into a frame buffer begun through ofFbo
/// (any, however nested). Screen setups made inside one (ofSetupScreenOrtho
/// after begin without modes) use it to keep the image orientation: top-left
/// content at texture coordinate (0, 0).
bool ofIsDrawingIntoFbo();
