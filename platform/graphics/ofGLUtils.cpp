// GL state helpers: the normalised texture-coordinate switch, scoped guards,
// the debug glGetError check and framebuffer binding through whichever
// framebuffer-object entry points the driver offers.

#include "ofGLUtils.h"

#include "ofGL.h"
#include "ofLog.h"

namespace {

// Pixel units by default: code that wants 0..1 coordinates brackets its draw
// with ofEnableNormalizedTexCoords and puts the switch back afterwards.
bool normalizedTexCoords = false;

bool hasCoreFramebuffers() {
    // ARB_framebuffer_object (core in 3.0) and EXT_framebuffer_object share
    // enum values but not entry points; GLEW leaves the missing ones null.
    return glBindFramebuffer != nullptr;
}

#ifndef NDEBUG
// Compiled only in builds without NDEBUG, like ofCheckGLError, its one user here.
const char* errorName(GLenum error) {
    switch (error) {
    case GL_INVALID_ENUM: return "GL_INVALID_ENUM";
    case GL_INVALID_VALUE: return "GL_INVALID_VALUE";
    case GL_INVALID_OPERATION: return "GL_INVALID_OPERATION";
    case GL_STACK_OVERFLOW: return "GL_STACK_OVERFLOW";
    case GL_STACK_UNDERFLOW: return "GL_STACK_UNDERFLOW";
    case GL_OUT_OF_MEMORY: return "GL_OUT_OF_MEMORY";
    case GL_INVALID_FRAMEBUFFER_OPERATION: return "GL_INVALID_FRAMEBUFFER_OPERATION";
    default: return "unknown GL error";
    }
}
#endif

} // namespace

// Only sets the flag and calls no GL, so it works without a context. The flag is one global value
// and does not nest: code that changes it for a while should read it first and restore that value.
void ofEnableNormalizedTexCoords() {
    normalizedTexCoords = true;
}

void ofDisableNormalizedTexCoords() {
    normalizedTexCoords = false;
}

bool ofGetUsingNormalizedTexCoords() {
    return normalizedTexCoords;
}

// The pointer test comes first and short-circuits, so glGetString is not called until the entry
// points have been loaded.
bool ofIsGLContextReady() {
    // GLEW's pointers stay null until glewInit ran; with GLVND, glGetString
    // returns null while no context is current.
    return glActiveTexture != nullptr && glGetString(GL_VERSION) != nullptr;
}

#ifndef NDEBUG
void ofCheckGLError(const char* where) {
    // A lost context reports GL_CONTEXT_LOST forever; cap the loop.
    for (int i = 0; i < 8; ++i) {
        // Each call returns one recorded error and clears it, so the loop drains what is pending.
        // An error found here may stem from any earlier GL call, not only from those of `where`.
        const GLenum error = glGetError();
        if (error == GL_NO_ERROR) return;
        ofLogError(where) << "OpenGL error " << errorName(error) << " (0x" << std::hex << error << ")";
    }
}
#endif

// 0 marks an unsupported count; it is not one of the pixel formats, so callers can test for it.
int ofGetGLFormatFromChannels(int channels) {
    switch (channels) {
    case 1: return GL_LUMINANCE;
    case 2: return GL_LUMINANCE_ALPHA;
    case 3: return GL_RGB;
    case 4: return GL_RGBA;
    default: return 0;
    }
}

// Covers more than the inverse of ofGetGLFormatFromChannels: 3 channels give GL_RGB and GL_RGB
// gives 3 again, but GL_BGR and GL_RGB8 give 3 as well, so a format does not survive the round
// trip.
int ofGetNumChannelsFromGLFormat(int glFormat) {
    switch (glFormat) {
    case GL_LUMINANCE:
    case GL_LUMINANCE8:
    case GL_RED:
    case GL_R8:
    case GL_ALPHA:
    case GL_ALPHA8:
        return 1;
    case GL_LUMINANCE_ALPHA:
    case GL_LUMINANCE8_ALPHA8:
    case GL_RG:
    case GL_RG8:
        return 2;
    case GL_RGB:
    case GL_RGB8:
    case GL_BGR:
        return 3;
    case GL_RGBA:
    case GL_RGBA8:
    case GL_BGRA:
        return 4;
    default:
        return 0;
    }
}

// The old state is queried in the initialiser list, before the body changes it; queried later, it
// would always equal `enable`.
ofScopedCapability::ofScopedCapability(int capability, bool enable)
    : capability(capability), wasEnabled(glIsEnabled(static_cast<GLenum>(capability)) == GL_TRUE) {
    if (enable) {
        glEnable(static_cast<GLenum>(capability));
    } else {
        glDisable(static_cast<GLenum>(capability));
    }
}

ofScopedCapability::~ofScopedCapability() {
    if (wasEnabled) {
        glEnable(static_cast<GLenum>(capability));
    } else {
        glDisable(static_cast<GLenum>(capability));
    }
}

// Colour and alpha factors are read separately because GL keeps them separately; saving one pair
// would lose a setup made with glBlendFuncSeparate. Nothing is changed here, so the guarded code
// starts with the blending it found.
ofScopedBlend::ofScopedBlend() : wasEnabled(glIsEnabled(GL_BLEND) == GL_TRUE) {
    glGetIntegerv(GL_BLEND_SRC_RGB, &sourceRgb);
    glGetIntegerv(GL_BLEND_DST_RGB, &destinationRgb);
    glGetIntegerv(GL_BLEND_SRC_ALPHA, &sourceAlpha);
    glGetIntegerv(GL_BLEND_DST_ALPHA, &destinationAlpha);
    glGetIntegerv(GL_BLEND_EQUATION_RGB, &equationRgb);
    glGetIntegerv(GL_BLEND_EQUATION_ALPHA, &equationAlpha);
}

ofScopedBlend::~ofScopedBlend() {
    // Factors and equations are restored even if blending was off, since GL keeps them while it is
    // disabled and a later glEnable would use them.
    glBlendFuncSeparate(static_cast<GLenum>(sourceRgb), static_cast<GLenum>(destinationRgb),
                        static_cast<GLenum>(sourceAlpha), static_cast<GLenum>(destinationAlpha));
    glBlendEquationSeparate(static_cast<GLenum>(equationRgb), static_cast<GLenum>(equationAlpha));
    if (wasEnabled) {
        glEnable(GL_BLEND);
    } else {
        glDisable(GL_BLEND);
    }
}

// GL reports x, y, width and height in the order glViewport takes them.
ofScopedViewport::ofScopedViewport() {
    glGetIntegerv(GL_VIEWPORT, viewport.data());
}

ofScopedViewport::~ofScopedViewport() {
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
}

// glPushMatrix duplicates the top matrix, so the guarded code starts with the matrices already in
// place and may then replace them.
ofScopedMatrices::ofScopedMatrices() {
    glGetIntegerv(GL_MATRIX_MODE, &matrixMode);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glMatrixMode(static_cast<GLenum>(matrixMode));
}

// Pops one level from each stack, so the guarded code must balance its own pushes. The mode is set
// before each pop because glPopMatrix acts on the current mode's stack, which the guarded code may
// have changed.
ofScopedMatrices::~ofScopedMatrices() {
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glMatrixMode(static_cast<GLenum>(matrixMode));
}

// The binding and the enable state belong to the active unit, so the unit has to be selected
// before they are read. With unit = 1 while unit 0 is active, it switches to GL_TEXTURE1, reads,
// and switches back to GL_TEXTURE0.
ofScopedTextureBinding::ofScopedTextureBinding(int unit) : unit(unit) {
    glGetIntegerv(GL_ACTIVE_TEXTURE, &activeUnit);
    glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &binding);
    wasEnabled = glIsEnabled(GL_TEXTURE_2D) == GL_TRUE;
    glActiveTexture(static_cast<GLenum>(activeUnit));
}

// Selects the guarded unit first, as the code in between may have left another one active; the
// unit that was active at construction comes back last.
ofScopedTextureBinding::~ofScopedTextureBinding() {
    glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(binding));
    if (wasEnabled) {
        glEnable(GL_TEXTURE_2D);
    } else {
        glDisable(GL_TEXTURE_2D);
    }
    glActiveTexture(static_cast<GLenum>(activeUnit));
}

ofScopedFramebuffer::ofScopedFramebuffer() : framebuffer(ofGetBoundFramebuffer()) {}

// Guards nest because the last one constructed is destroyed first, each rebinding what it found.
ofScopedFramebuffer::~ofScopedFramebuffer() {
    ofBindFramebuffer(framebuffer);
}

// Starts from 0, so a query that writes nothing reads as the window.
unsigned int ofGetBoundFramebuffer() {
    GLint bound = 0;
    // GL_FRAMEBUFFER_BINDING equals GL_FRAMEBUFFER_BINDING_EXT.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    return static_cast<unsigned int>(bound);
}

// The GL_FRAMEBUFFER target sets the draw and the read binding together, so a separate read
// binding is overwritten too.
void ofBindFramebuffer(unsigned int framebuffer) {
    if (hasCoreFramebuffers()) {
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    } else {
        glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, framebuffer);
    }
}
