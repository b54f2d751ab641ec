#pragma once
// A mesh of vertices, texture coordinates and optional indices, drawn with
// OpenGL client-side vertex arrays.

#include <cstddef>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

/// How a mesh's vertices (or indices) form primitives.
enum ofPrimitiveMode {
    OF_PRIMITIVE_TRIANGLES = 0,
    OF_PRIMITIVE_TRIANGLE_STRIP,
    OF_PRIMITIVE_TRIANGLE_FAN,
    OF_PRIMITIVE_LINES,
    OF_PRIMITIVE_LINE_STRIP,
    OF_PRIMITIVE_LINE_LOOP,
    OF_PRIMITIVE_POINTS
};

/// Index into a mesh's vertices.
using ofIndexType = unsigned int;

/// Vertices with texture coordinates and, when given, indices that say which
/// vertices form each primitive (triangles by default).
///
/// Vertex k pairs with texture coordinate k. Texture coordinates are in the
/// units the bound ofTexture sets up (pixels, or 0..1 with normalised texture
/// coordinates on). A value type: copies are deep. The getters hand out the
/// containers by reference so that callers edit them in place; nothing is
/// re-uploaded, since drawing reads them directly every time. Building and
/// editing need no GL; drawing needs a current context, main thread only.
class ofMesh {
public:
    /// An empty mesh in triangle mode.
    ofMesh() = default;

    /// Sets how vertices form primitives.
    void setMode(ofPrimitiveMode newMode) { mode = newMode; }
    ofPrimitiveMode getMode() const { return mode; }

    /// Appends a vertex (window pixels in the usual screen setup).
    void addVertex(const glm::vec3& vertex) { vertices.push_back(vertex); }
    void addVertices(const std::vector<glm::vec3>& more) { vertices.insert(vertices.end(), more.begin(), more.end()); }
    /// Appends a texture coordinate.
    void addTexCoord(const glm::vec2& texCoord) { texCoords.push_back(texCoord); }
    void addTexCoords(const std::vector<glm::vec2>& more) {
        texCoords.insert(texCoords.end(), more.begin(), more.end());
    }
    /// Appends one index.
    void addIndex(ofIndexType index) { indices.push_back(index); }
    void addIndices(const std::vector<ofIndexType>& more) { indices.insert(indices.end(), more.begin(), more.end()); }
    /// Appends the three indices of one triangle.
    void addTriangle(ofIndexType a, ofIndexType b, ofIndexType c) {
        indices.push_back(a);
        indices.push_back(b);
        indices.push_back(c);
    }

    /// Vertex, texture coordinate or index `i` (no bounds check: the caller
    /// keeps i below the count).
    glm::vec3 getVertex(std::size_t i) const { return vertices[i]; }
    glm::vec2 getTexCoord(std::size_t i) const { return texCoords[i]; }
    ofIndexType getIndex(std::size_t i) const { return indices[i]; }
    /// Overwrites element `i` (no bounds check).
    void setVertex(std::size_t i, const glm::vec3& vertex) { vertices[i] = vertex; }
    void setTexCoord(std::size_t i, const glm::vec2& texCoord) { texCoords[i] = texCoord; }
    void setIndex(std::size_t i, ofIndexType index) { indices[i] = index; }

    /// The containers themselves, to read or edit in place.
    std::vector<glm::vec3>& getVertices() { return vertices; }
    const std::vector<glm::vec3>& getVertices() const { return vertices; }
    std::vector<glm::vec2>& getTexCoords() { return texCoords; }
    const std::vector<glm::vec2>& getTexCoords() const { return texCoords; }
    std::vector<ofIndexType>& getIndices() { return indices; }
    const std::vector<ofIndexType>& getIndices() const { return indices; }

    std::size_t getNumVertices() const { return vertices.size(); }
    std::size_t getNumTexCoords() const { return texCoords.size(); }
    std::size_t getNumIndices() const { return indices.size(); }
    bool hasVertices() const { return !vertices.empty(); }
    bool hasTexCoords() const { return !texCoords.empty(); }
    bool hasIndices() const { return !indices.empty(); }

    /// Removes vertices, texture coordinates and indices; the mode stays.
    void clear();
    void clearVertices() { vertices.clear(); }
    void clearTexCoords() { texCoords.clear(); }
    void clearIndices() { indices.clear(); }

    /// Draws the mesh with the current colour, matrices and bound texture
    /// (which the colour tints). With indices it draws the indexed vertices,
    /// otherwise the vertices in order. Texture coordinates are used when
    /// there is one per vertex. Indices that do not name a vertex make it
    /// draw nothing (with one error line per mesh); so does a process that
    /// opened no GL window. Client array state and buffer bindings are left
    /// as found (inside an ofDrawBatch, as the batch found them when it ends);
    /// allocates nothing.
    void draw() const;
    /// Draws only the edges of the primitives (every triangle's three edges)
    /// as lines, like draw otherwise. The polygon mode is left as found.
    void drawWireframe() const;

private:
    /// Draws the primitives; the polygon mode is the caller's.
    void drawPrimitives() const;
    /// Points the arrays at the vectors and draws; the array state is set.
    void drawArrays(bool withTexCoords) const;

    std::vector<glm::vec3> vertices;
    std::vector<glm::vec2> texCoords;
    std::vector<ofIndexType> indices;
    ofPrimitiveMode mode = OF_PRIMITIVE_TRIANGLES;
    /// Whether the bad-index error was logged for this mesh (mutable: drawing is const).
    mutable bool reportedBadIndex = false;
};
