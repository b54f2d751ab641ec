// ofFbo: a framebuffer object with one GL_TEXTURE_2D colour attachment,
// through the core/ARB entry points or, where only those exist, the EXT ones.
// No depth, stencil or multisampled buffers.

#include "ofFbo.h"

#include <utility>

#include "ofDrawBatch.h"
#include "ofGL.h"
#include "ofGLUtils.h"
#include "ofLog.h"

namespace {

/// Frame buffers begun and not yet ended, however nested.
int fbosBegun = 0;

// This one pointer decides for the whole family of calls, so that a framebuffer is made, attached
// and deleted through the same set of entry points.
bool coreEntryPoints() {
    return glGenFramebuffers != nullptr;
}

bool anyEntryPoints() {
    return coreEntryPoints() || glGenFramebuffersEXT != nullptr;
}

// Needs anyEntryPoints to be true, which allocate checks before it gets here.
GLuint generateFramebuffer() {
    GLuint id = 0;
    if (coreEntryPoints()) {
        glGenFramebuffers(1, &id);
    } else {
        glGenFramebuffersEXT(1, &id);
    }
    return id;
}

void deleteFramebuffer(GLuint id) {
    if (coreEntryPoints()) {
        glDeleteFramebuffers(1, &id);
    } else if (glDeleteFramebuffersEXT != nullptr) {
        glDeleteFramebuffersEXT(1, &id);
    }
}

/// Attaches the texture to the bound framebuffer and says whether it is complete.
bool attachColour(GLuint texture) {
    if (coreEntryPoints()) {
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
        return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }
    glFramebufferTexture2DEXT(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT, GL_TEXTURE_2D, texture, 0);
    return glCheckFramebufferStatusEXT(GL_FRAMEBUFFER_EXT) == GL_FRAMEBUFFER_COMPLETE_EXT;
}

} // namespace

bool ofIsDrawingIntoFbo() {
    return fbosBegun > 0;
}

ofFbo::ofFbo() = default;

ofFbo::~ofFbo() {
    clear();
}

// Taking framebuffer as 0 and begun as false leaves the source's destructor nothing to end or
// delete. A begin still open moves along with its saved state, so end must then be called on the
// new object; fbosBegun stays the same because the number of open begins has not changed.
ofFbo::ofFbo(ofFbo&& other) noexcept
    : texture(std::move(other.texture)),
      framebuffer(std::exchange(other.framebuffer, 0u)),
      width(std::exchange(other.width, 0)),
      height(std::exchange(other.height, 0)),
      begun(std::exchange(other.begun, false)),
      previousFramebuffer(other.previousFramebuffer),
      previousViewport(other.previousViewport),
      previousMatrixMode(other.previousMatrixMode) {}

ofFbo& ofFbo::operator=(ofFbo&& other) noexcept {
    // On self-assignment clear would delete the very objects that are about to be moved.
    if (this != &other) {
        clear();
        texture = std::move(other.texture);
        framebuffer = std::exchange(other.framebuffer, 0u);
        width = std::exchange(other.width, 0);
        height = std::exchange(other.height, 0);
        begun = std::exchange(other.begun, false);
        previousFramebuffer = other.previousFramebuffer;
        previousViewport = other.previousViewport;
        previousMatrixMode = other.previousMatrixMode;
    }
    return *this;
}

bool ofFbo::allocate(int newWidth, int newHeight, int internalFormat, int numSamples) {
    // Runs before the checks, so a refused size or a missing context also gives up the former
    // buffer, and a begin still open is ended.
    clear();
    if (newWidth < 1 || newHeight < 1) {
        ofLogError("ofFbo::allocate") << "cannot allocate a " << newWidth << " x " << newHeight << " frame buffer";
        return false;
    }
    if (!ofIsGLContextReady() || !anyEntryPoints()) {
        ofLogError("ofFbo::allocate") << "no OpenGL context with frame buffer objects";
        return false;
    }
    if (numSamples > 0) {
        ofLogWarning("ofFbo::allocate") << numSamples << " samples asked for; multisampling is not offered, "
                                        << "allocating without";
    }
    texture.allocate(newWidth, newHeight, internalFormat);
    // No framebuffer object exists yet, so there is nothing else to undo.
    if (!texture.isAllocated()) return false;

    const GLuint id = generateFramebuffer();
    bool complete = false;
    {
        ofScopedFramebuffer previous;
        // Attaching and checking completeness both act on the bound framebuffer, so the new one
        // has to be bound first.
        ofBindFramebuffer(id);
        complete = attachColour(texture.getTextureData().textureID);
    }
    ofCheckGLError("ofFbo::allocate");
    if (!complete) {
        ofLogError("ofFbo::allocate") << "the frame buffer of " << newWidth << " x " << newHeight
                                      << " with internal format 0x" << std::hex << internalFormat
                                      << " is not complete";
        // The id is still only in the local variable, so clear would not find it and it is deleted
        // here directly.
        deleteFramebuffer(id);
        texture.clear();
        return false;
    }
    // Set only once the buffer is complete, because isAllocated goes by this value alone.
    framebuffer = id;
    width = newWidth;
    height = newHeight;
    return true;
}

void ofFbo::clear() {
    // Has to come before the delete: end rebinds the earlier framebuffer, pops the matrices and
    // lowers fbosBegun, whereas deleting a bound framebuffer just makes GL fall back to
    // framebuffer 0.
    if (begun) end();
    if (framebuffer != 0) deleteFramebuffer(framebuffer);
    framebuffer = 0;
    width = 0;
    height = 0;
    texture.clear();
}

void ofFbo::begin(bool setupScreen) {
    begin(setupScreen ? OF_FBOMODE_PERSPECTIVE | OF_FBOMODE_MATRIXFLIP : OF_FBOMODE_NODEFAULTS);
}

void ofFbo::begin(ofFboMode mode) {
    if (!isAllocated()) {
        ofLogWarning("ofFbo::begin") << "the frame buffer is not allocated";
        return;
    }
    if (begun) {
        ofLogWarning("ofFbo::begin") << "begin called again before end; ignored";
        return;
    }
    // A texture a batch left bound could be this frame buffer's own.
    ofDrawBatch::settle();
    previousFramebuffer = ofGetBoundFramebuffer();
    glGetIntegerv(GL_VIEWPORT, previousViewport.data());
    // Read before the first glMatrixMode below, which would overwrite the caller's mode.
    glGetIntegerv(GL_MATRIX_MODE, &previousMatrixMode);
    glMatrixMode(GL_PROJECTION);
    // Both matrices are pushed in every mode, even without defaults, so that end can pop without
    // knowing the mode and the caller's own matrices vanish with it.
    glPushMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();

    ofBindFramebuffer(framebuffer);
    glViewport(0, 0, width, height);

    // Framebuffer row 0 is the bottom of GL's window space but must become
    // texture row 0 = v 0, the top of the picture; so with the flip the
    // projection maps y = 0 to the bottom of clip space, unlike the window's.
    const bool flip = (mode & OF_FBOMODE_MATRIXFLIP) != 0;
    if ((mode & OF_FBOMODE_PERSPECTIVE) != 0) {
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        if (flip) {
            // For a height of 100, y = 0 goes to clip -1, which is row 0, and y = 100 goes to clip
            // +1. The other branch swaps the two.
            glOrtho(0.0, width, 0.0, height, -1000.0, 1000.0);
        } else {
            glOrtho(0.0, width, height, 0.0, -1000.0, 1000.0);
        }
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
    } else if (flip) {
        // Flip whatever projection is in place.
        GLfloat projection[16];
        glGetFloatv(GL_PROJECTION_MATRIX, projection);
        glMatrixMode(GL_PROJECTION);
        // GL multiplies new matrices on the right, so identity, scale and then the saved
        // projection give scale times projection: the flip acts on the projected result, and a
        // clip y of 0.5 becomes -0.5.
        glLoadIdentity();
        glScalef(1.0f, -1.0f, 1.0f);
        glMultMatrixf(projection);
    }
    glMatrixMode(static_cast<GLenum>(previousMatrixMode));
    // Reached only past the early returns, so an ignored begin neither raises the count nor
    // overwrites the state saved for end.
    begun = true;
    ++fbosBegun;
    ofCheckGLError("ofFbo::begin");
}

// Nested buffers must end in the reverse order of their begins, since each restores what it found
// and all share GL's matrix stacks. With A begun and then B, B's end rebinds A, and A's end
// rebinds what was bound before it.
void ofFbo::end() {
    if (!begun) {
        ofLogWarning("ofFbo::end") << "end called without begin";
        return;
    }
    // Puts back what mesh draws inside this buffer left set before drawing returns to the outer
    // target.
    ofDrawBatch::settle();
    ofBindFramebuffer(previousFramebuffer);
    glViewport(previousViewport[0], previousViewport[1], previousViewport[2], previousViewport[3]);
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    // Comes after the pops, which need their own matrix mode selected.
    glMatrixMode(static_cast<GLenum>(previousMatrixMode));
    begun = false;
    --fbosBegun;
    ofCheckGLError("ofFbo::end");
}

// Needs no flip of its own: after a begin with the default modes the top of the picture is already
// in texture row 0.
void ofFbo::draw(float x, float y) const {
    texture.draw(x, y);
}

void ofFbo::draw(float x, float y, float w, float h) const {
    texture.draw(x, y, w, h);
}
