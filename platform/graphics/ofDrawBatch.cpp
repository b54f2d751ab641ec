// ofDrawBatch: lazily set GL state for runs of mesh draws, remembered on
// first use and restored at the end of the outermost batch.

#include "ofDrawBatch.h"

#include "ofGL.h"

namespace {

// Keeps one file-wide record of the GL state that was found and the state that is set now, so that
// calls which would change nothing can be skipped. The constructor and destructor count nesting in
// it. prepareArrays and bindOnUnitZero each take their own snapshot on first use, then issue only
// the calls that differ from the record. settle plays back the snapshots that were taken and drops
// them, so the next draw takes new ones. The record holds only as long as other code leaves this
// state alone or settles first.
struct BatchState {
    int depth = 0;

    // The arrays, once prepared: what was found, and what is set now.
    bool arraysPrepared = false;
    GLint foundArrayBuffer = 0;
    GLint foundElementBuffer = 0;
    GLint foundClientUnit = GL_TEXTURE0;
    bool foundVertexArray = false;
    bool foundTexCoordArray = false;
    bool foundColorArray = false;
    bool foundNormalArray = false;
    // The only array flag that needs a current value as well: texture coordinates may go on and
    // off between draws, while the other arrays stay fixed until settle.
    bool texCoordArray = false;

    // Unit 0, once touched: what was found, and what is bound now.
    bool textureTouched = false;
    GLint foundActiveUnit = GL_TEXTURE0;
    GLint foundTexture = 0;
    bool foundTextureEnabled = false;
    GLuint texture = 0;
    bool textureEnabled = false;
};

BatchState batch;

void setClientArray(GLenum array, bool on) {
    if (on) {
        glEnableClientState(array);
    } else {
        glDisableClientState(array);
    }
}

bool enabled(GLenum capability) { return glIsEnabled(capability) == GL_TRUE; }

} // namespace

ofDrawBatch::ofDrawBatch() { ++batch.depth; }

ofDrawBatch::~ofDrawBatch() {
    // With two nested batches the inner destructor takes depth from 2 to 1 and leaves the state
    // set; the outer one reaches 0 and settles.
    if (--batch.depth == 0) settle();
}

bool ofDrawBatch::isOpen() { return batch.depth > 0; }

void ofDrawBatch::settle() {
    if (batch.arraysPrepared) {
        batch.arraysPrepared = false;
        setClientArray(GL_VERTEX_ARRAY, batch.foundVertexArray);
        if (batch.texCoordArray != batch.foundTexCoordArray) setClientArray(GL_TEXTURE_COORD_ARRAY, batch.foundTexCoordArray);
        if (batch.foundColorArray) glEnableClientState(GL_COLOR_ARRAY);
        if (batch.foundNormalArray) glEnableClientState(GL_NORMAL_ARRAY);
        // Comes after the texture coordinate array, because that switch acts on the selected
        // client unit and its found value was read on unit 0.
        if (batch.foundClientUnit != GL_TEXTURE0) glClientActiveTexture(static_cast<GLenum>(batch.foundClientUnit));
        if (batch.foundElementBuffer != 0) glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLuint>(batch.foundElementBuffer));
        if (batch.foundArrayBuffer != 0) glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(batch.foundArrayBuffer));
    }
    if (batch.textureTouched) {
        batch.textureTouched = false;
        if (batch.texture != static_cast<GLuint>(batch.foundTexture)) {
            glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(batch.foundTexture));
        }
        if (batch.textureEnabled != batch.foundTextureEnabled) {
            if (batch.foundTextureEnabled) {
                glEnable(GL_TEXTURE_2D);
            } else {
                glDisable(GL_TEXTURE_2D);
            }
        }
        // Comes last, since the bind and the enable above must still reach unit 0.
        if (batch.foundActiveUnit != GL_TEXTURE0) glActiveTexture(static_cast<GLenum>(batch.foundActiveUnit));
    }
}

void ofDrawBatch::prepareArrays(bool texCoords) {
    if (!batch.arraysPrepared) {
        batch.arraysPrepared = true;
        // With a buffer bound the array pointers would be read as offsets into it.
        glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &batch.foundArrayBuffer);
        if (batch.foundArrayBuffer != 0) glBindBuffer(GL_ARRAY_BUFFER, 0);
        glGetIntegerv(GL_ELEMENT_ARRAY_BUFFER_BINDING, &batch.foundElementBuffer);
        if (batch.foundElementBuffer != 0) glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
        glGetIntegerv(GL_CLIENT_ACTIVE_TEXTURE, &batch.foundClientUnit);
        // Unit 0 is selected before the texture coordinate flag is read below, as GL keeps that
        // flag per client unit.
        if (batch.foundClientUnit != GL_TEXTURE0) glClientActiveTexture(GL_TEXTURE0);
        batch.foundVertexArray = enabled(GL_VERTEX_ARRAY);
        batch.foundTexCoordArray = enabled(GL_TEXTURE_COORD_ARRAY);
        batch.foundColorArray = enabled(GL_COLOR_ARRAY);
        batch.foundNormalArray = enabled(GL_NORMAL_ARRAY);
        // Arrays someone else left on would be read from stale pointers.
        if (batch.foundColorArray) glDisableClientState(GL_COLOR_ARRAY);
        if (batch.foundNormalArray) glDisableClientState(GL_NORMAL_ARRAY);
        if (!batch.foundVertexArray) glEnableClientState(GL_VERTEX_ARRAY);
        batch.texCoordArray = batch.foundTexCoordArray;
    }
    if (batch.texCoordArray != texCoords) {
        setClientArray(GL_TEXTURE_COORD_ARRAY, texCoords);
        batch.texCoordArray = texCoords;
    }
}

void ofDrawBatch::bindOnUnitZero(unsigned int texture) {
    if (!batch.textureTouched) {
        batch.textureTouched = true;
        glGetIntegerv(GL_ACTIVE_TEXTURE, &batch.foundActiveUnit);
        if (batch.foundActiveUnit != GL_TEXTURE0) glActiveTexture(GL_TEXTURE0);
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &batch.foundTexture);
        batch.foundTextureEnabled = enabled(GL_TEXTURE_2D);
        batch.texture = static_cast<GLuint>(batch.foundTexture);
        batch.textureEnabled = batch.foundTextureEnabled;
    }
    // Starting from texture 0 with texturing off, binding 5, 5 and 7 costs one glEnable and two
    // glBindTexture calls; settle then binds 0 and disables texturing.
    if (!batch.textureEnabled) {
        glEnable(GL_TEXTURE_2D);
        batch.textureEnabled = true;
    }
    if (batch.texture != texture) {
        glBindTexture(GL_TEXTURE_2D, texture);
        batch.texture = texture;
    }
}

void ofDrawBatch::forgetTexture(unsigned int texture) {
    if (!batch.textureTouched) return;
    // Without this, a new texture given the same name would look already bound and bindOnUnitZero
    // would skip its bind.
    if (batch.texture == texture) batch.texture = 0;
    // Keeps settle from binding a name that has been deleted; 0 is what GL itself falls back to.
    if (batch.foundTexture == static_cast<GLint>(texture)) batch.foundTexture = 0;
}
