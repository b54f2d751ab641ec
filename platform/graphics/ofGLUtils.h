#pragma once
// Small helpers around the fixed-function OpenGL 2.1 state: the switch of
// normalised texture coordinates, scoped guards that put state back, and a
// glGetError check for debug builds. GL enums and names are plain ints here.
//
// Everything below needs a current OpenGL context (except the switch, which
// only keeps a flag) and runs on the main thread.

#include <array>

/// Texture coordinates of meshes drawn with a bound ofTexture count in 0..1
/// from now on (ofTexture::bind reads the switch).
void ofEnableNormalizedTexCoords();
/// Texture coordinates count in pixels of the bound texture from now on.
void ofDisableNormalizedTexCoords();
/// Whether texture coordinates are normalised. False at start: coordinates
/// are in pixels until ofEnableNormalizedTexCoords is called.
bool ofGetUsingNormalizedTexCoords();

/// Whether a GL context is current and its entry points are loaded. Cheap;
/// lets code that may run without a window (pure tests) skip GL calls.
bool ofIsGLContextReady();

/// Logs every pending glGetError code as one error line under `where`, in
/// builds without NDEBUG; does nothing (and costs nothing) otherwise.
#ifndef NDEBUG
void ofCheckGLError(const char* where);
#else
inline void ofCheckGLError(const char*) {}
#endif

/// The GL pixel format (GL_LUMINANCE, GL_LUMINANCE_ALPHA, GL_RGB, GL_RGBA) of
/// pixels with `channels` bytes per pixel; 0 for another count.
int ofGetGLFormatFromChannels(int channels);
/// Bytes per pixel of a GL pixel format or (sized or unsized) internal
/// format; 0 for one this platform does not use.
int ofGetNumChannelsFromGLFormat(int glFormat);

/// Enables or disables one capability (glEnable/glDisable) for the guard's
/// lifetime and restores its previous state.
class ofScopedCapability {
public:
    ofScopedCapability(int capability, bool enable);
    ~ofScopedCapability();
    ofScopedCapability(const ofScopedCapability&) = delete;
    ofScopedCapability& operator=(const ofScopedCapability&) = delete;

private:
    int capability;
    bool wasEnabled;
};

/// Remembers blending (enable state, the four blend factors and the blend
/// equation) and restores it when destroyed.
class ofScopedBlend {
public:
    ofScopedBlend();
    ~ofScopedBlend();
    ofScopedBlend(const ofScopedBlend&) = delete;
    ofScopedBlend& operator=(const ofScopedBlend&) = delete;

private:
    bool wasEnabled;
    int sourceRgb, destinationRgb, sourceAlpha, destinationAlpha;
    int equationRgb, equationAlpha;
};

/// Remembers the viewport and restores it when destroyed.
class ofScopedViewport {
public:
    ofScopedViewport();
    ~ofScopedViewport();
    ofScopedViewport(const ofScopedViewport&) = delete;
    ofScopedViewport& operator=(const ofScopedViewport&) = delete;

private:
    std::array<int, 4> viewport;
};

/// Pushes the projection and modelview matrices (and remembers the matrix
/// mode); pops both and restores the mode when destroyed.
class ofScopedMatrices {
public:
    ofScopedMatrices();
    ~ofScopedMatrices();
    ofScopedMatrices(const ofScopedMatrices&) = delete;
    ofScopedMatrices& operator=(const ofScopedMatrices&) = delete;

private:
    int matrixMode;
};

/// Remembers the GL_TEXTURE_2D binding and enable state of one texture unit
/// (and the active unit) and restores them when destroyed.
class ofScopedTextureBinding {
public:
    explicit ofScopedTextureBinding(int unit = 0);
    ~ofScopedTextureBinding();
    ofScopedTextureBinding(const ofScopedTextureBinding&) = delete;
    ofScopedTextureBinding& operator=(const ofScopedTextureBinding&) = delete;

private:
    int unit;
    int activeUnit;
    int binding;
    bool wasEnabled;
};

/// Remembers the bound framebuffer (the window's is 0) and rebinds it when
/// destroyed.
class ofScopedFramebuffer {
public:
    ofScopedFramebuffer();
    ~ofScopedFramebuffer();
    ofScopedFramebuffer(const ofScopedFramebuffer&) = delete;
    ofScopedFramebuffer& operator=(const ofScopedFramebuffer&) = delete;

private:
    unsigned int framebuffer;
};

/// The framebuffer currently bound for drawing (0: the window).
unsigned int ofGetBoundFramebuffer();
/// Binds `framebuffer` for drawing and reading (0: the window), through the
/// framebuffer-object entry points the context offers (core/ARB or EXT).
void ofBindFramebuffer(unsigned int framebuffer);
