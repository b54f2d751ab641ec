// ofMesh: client-side vertex arrays straight from the mesh's vectors; no
// buffer objects, no normals or per-vertex colours.

#include "ofMesh.h"

#include <algorithm>

#include "ofDrawBatch.h"
#include "ofGL.h"
#include "ofGLUtils.h"
#include "ofLog.h"

namespace {

GLenum glModeOf(ofPrimitiveMode mode) {
    switch (mode) {
    case OF_PRIMITIVE_TRIANGLES: return GL_TRIANGLES;
    case OF_PRIMITIVE_TRIANGLE_STRIP: return GL_TRIANGLE_STRIP;
    case OF_PRIMITIVE_TRIANGLE_FAN: return GL_TRIANGLE_FAN;
    case OF_PRIMITIVE_LINES: return GL_LINES;
    case OF_PRIMITIVE_LINE_STRIP: return GL_LINE_STRIP;
    case OF_PRIMITIVE_LINE_LOOP: return GL_LINE_LOOP;
    case OF_PRIMITIVE_POINTS: return GL_POINTS;
    }
    return GL_TRIANGLES;
}

/// Sets one client array's enable state for the guard's lifetime.
class ClientArray {
public:
    ClientArray(GLenum array, bool enable) : array(array), wasEnabled(glIsEnabled(array) == GL_TRUE), enabled(enable) {
        if (enabled != wasEnabled) set(enabled);
    }
    ~ClientArray() {
        if (enabled != wasEnabled) set(wasEnabled);
    }
    ClientArray(const ClientArray&) = delete;
    ClientArray& operator=(const ClientArray&) = delete;

private:
    void set(bool on) const {
        if (on) {
            glEnableClientState(array);
        } else {
            glDisableClientState(array);
        }
    }
    GLenum array;
    bool wasEnabled;
    bool enabled;
};

/// Unbinds a buffer object for the guard's lifetime: with one bound, the
/// array pointers would be read as offsets into it.
class NoBuffer {
public:
    NoBuffer(GLenum target, GLenum binding) : target(target) {
        glGetIntegerv(binding, &previous);
        if (previous != 0) glBindBuffer(target, 0);
    }
    ~NoBuffer() {
        if (previous != 0) glBindBuffer(target, static_cast<GLuint>(previous));
    }
    NoBuffer(const NoBuffer&) = delete;
    NoBuffer& operator=(const NoBuffer&) = delete;

private:
    GLenum target;
    GLint previous = 0;
};

/// Texture coordinates go to unit 0's array.
class ClientUnitZero {
public:
    ClientUnitZero() {
        glGetIntegerv(GL_CLIENT_ACTIVE_TEXTURE, &previous);
        if (previous != GL_TEXTURE0) glClientActiveTexture(GL_TEXTURE0);
    }
    ~ClientUnitZero() {
        if (previous != GL_TEXTURE0) glClientActiveTexture(static_cast<GLenum>(previous));
    }
    ClientUnitZero(const ClientUnitZero&) = delete;
    ClientUnitZero& operator=(const ClientUnitZero&) = delete;

private:
    GLint previous = GL_TEXTURE0;
};

} // namespace

void ofMesh::clear() {
    vertices.clear();
    texCoords.clear();
    indices.clear();
}

void ofMesh::draw() const {
    drawPrimitives();
}

void ofMesh::drawWireframe() const {
    const bool filledMode =
        mode == OF_PRIMITIVE_TRIANGLES || mode == OF_PRIMITIVE_TRIANGLE_STRIP || mode == OF_PRIMITIVE_TRIANGLE_FAN;
    if (!filledMode) {
        drawPrimitives();
        return;
    }
    GLint polygonMode[2] = {GL_FILL, GL_FILL};
    glGetIntegerv(GL_POLYGON_MODE, polygonMode);
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    drawPrimitives();
    // GL 2.1 keeps front and back modes apart; put both back.
    glPolygonMode(GL_FRONT, static_cast<GLenum>(polygonMode[0]));
    glPolygonMode(GL_BACK, static_cast<GLenum>(polygonMode[1]));
}

void ofMesh::drawPrimitives() const {
    // GLEW's pointers are null until a window opened: nothing to draw on.
    if (vertices.empty() || glClientActiveTexture == nullptr) return;
    if (!indices.empty()) {
        const ofIndexType largest = *std::max_element(indices.begin(), indices.end());
        if (largest >= vertices.size()) {
            if (!reportedBadIndex) {
                ofLogError("ofMesh::draw") << "index " << largest << " names no vertex (the mesh has "
                                           << vertices.size() << "); not drawing";
                reportedBadIndex = true;
            }
            return;
        }
    }
    const bool withTexCoords = texCoords.size() >= vertices.size();

    if (ofDrawBatch::isOpen()) {
        // The batch keeps the arrays set between draws and puts them back at its end.
        ofDrawBatch::prepareArrays(withTexCoords);
        drawArrays(withTexCoords);
        return;
    }

    NoBuffer noArrayBuffer(GL_ARRAY_BUFFER, GL_ARRAY_BUFFER_BINDING);
    ClientUnitZero unitZero;
    ClientArray vertexArray(GL_VERTEX_ARRAY, true);
    ClientArray texCoordArray(GL_TEXTURE_COORD_ARRAY, withTexCoords);
    // Arrays someone else left on would be read from stale pointers.
    ClientArray colorArray(GL_COLOR_ARRAY, false);
    ClientArray normalArray(GL_NORMAL_ARRAY, false);

    if (indices.empty()) {
        drawArrays(withTexCoords);
        return;
    }
    NoBuffer noElementBuffer(GL_ELEMENT_ARRAY_BUFFER, GL_ELEMENT_ARRAY_BUFFER_BINDING);
    drawArrays(withTexCoords);
}

void ofMesh::drawArrays(bool withTexCoords) const {
    glVertexPointer(3, GL_FLOAT, sizeof(glm::vec3), vertices.data());
    if (withTexCoords) glTexCoordPointer(2, GL_FLOAT, sizeof(glm::vec2), texCoords.data());
    if (indices.empty()) {
        glDrawArrays(glModeOf(mode), 0, static_cast<GLsizei>(vertices.size()));
    } else {
        glDrawElements(glModeOf(mode), static_cast<GLsizei>(indices.size()), GL_UNSIGNED_INT, indices.data());
    }
    ofCheckGLError("ofMesh::draw");
}
