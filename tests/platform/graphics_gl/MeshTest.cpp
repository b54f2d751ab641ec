// ofMesh drawn on a real context: textured with and without indices, tinted,
// as a wireframe, under a perspective matrix, and with GL state left as found.

#include <array>

#include "GraphicsGlTestSupport.h"
#include "ofMesh.h"
#include "ofVec3f.h"

namespace {

using namespace graphics_gl_test;

using Mesh = GraphicsGlTest;

/// The square (x, y)..(x + size, y + size) as four corners and two index
/// triangles, texture coordinates spanning (0, 0)..(s, t).
ofMesh indexedSquare(float x, float y, float size, float s, float t) {
    ofMesh mesh;
    mesh.addVertex(ofVec3f(x, y, 0));
    mesh.addVertex(ofVec3f(x + size, y, 0));
    mesh.addVertex(ofVec3f(x + size, y + size, 0));
    mesh.addVertex(ofVec3f(x, y + size, 0));
    mesh.addTexCoord(glm::vec2(0, 0));
    mesh.addTexCoord(glm::vec2(s, 0));
    mesh.addTexCoord(glm::vec2(s, t));
    mesh.addTexCoord(glm::vec2(0, t));
    mesh.addTriangle(0, 2, 3);
    mesh.addTriangle(0, 1, 2);
    return mesh;
}

/// The same square as six vertices of two triangles, no indices.
ofMesh unindexedSquare(float x, float y, float size, float s, float t) {
    const ofMesh indexed = indexedSquare(x, y, size, s, t);
    ofMesh mesh;
    for (ofIndexType index : indexed.getIndices()) {
        mesh.addVertex(indexed.getVertex(index));
        mesh.addTexCoord(indexed.getTexCoord(index));
    }
    return mesh;
}

TEST_F(Mesh, TexturedSquareDrawsWithAndWithoutIndicesTintedByTheColour) {
    const ofTexture texture = quadrantTexture();
    struct Row {
        const char* name;
        bool indexed;
        bool normalized;
        glm::vec4 tint;
        glm::u8vec4 topLeft, topRight, bottomLeft, bottomRight;
    };
    const glm::u8vec4 halfRed(128, 0, 0, 255), halfBlue(0, 0, 128, 255), greenish(128, 255, 128, 255);
    for (const Row& row : {
             Row{"indexed, white", true, false, {1, 1, 1, 1}, red, green, blue, white},
             Row{"unindexed, white", false, false, {1, 1, 1, 1}, red, green, blue, white},
             Row{"indexed, tinted", true, false, {0.5f, 1, 0.5f, 1}, halfRed, green, halfBlue, greenish},
             Row{"unindexed, tinted", false, false, {0.5f, 1, 0.5f, 1}, halfRed, green, halfBlue, greenish},
             Row{"indexed, normalised coordinates", true, true, {1, 1, 1, 1}, red, green, blue, white},
         }) {
        SCOPED_TRACE(row.name);
        glClear(GL_COLOR_BUFFER_BIT);
        const float extent = row.normalized ? 1.0f : 2.0f;
        const ofMesh mesh =
            row.indexed ? indexedSquare(100, 100, 200, extent, extent) : unindexedSquare(100, 100, 200, extent, extent);
        if (row.normalized) ofEnableNormalizedTexCoords();
        glColor4f(row.tint.r, row.tint.g, row.tint.b, row.tint.a);
        texture.bind();
        mesh.draw();
        texture.unbind();
        ofDisableNormalizedTexCoords();
        EXPECT_TRUE(colourNear(readPixel(150, 150), row.topLeft)) << "top left";
        EXPECT_TRUE(colourNear(readPixel(250, 150), row.topRight)) << "top right";
        EXPECT_TRUE(colourNear(readPixel(150, 250), row.bottomLeft)) << "bottom left";
        EXPECT_TRUE(colourNear(readPixel(250, 250), row.bottomRight)) << "bottom right";
        EXPECT_TRUE(colourNear(readPixel(310, 150), black)) << "outside";
    }
}

TEST_F(Mesh, ContainersAreEditedInPlace) {
    ofMesh mesh = indexedSquare(0, 0, 10, 1, 1);
    mesh.getVertices()[1].x = 50;
    mesh.setVertex(2, ofVec3f(50, 10, 0));
    mesh.getTexCoords()[0] = glm::vec2(0.25f, 0.5f);
    EXPECT_EQ(mesh.getVertex(1), ofVec3f(50, 0, 0));
    EXPECT_EQ(mesh.getVertex(2), ofVec3f(50, 10, 0));
    EXPECT_EQ(mesh.getTexCoord(0), glm::vec2(0.25f, 0.5f));
    EXPECT_EQ(mesh.getNumIndices(), 6u);
    mesh.clearIndices();
    EXPECT_FALSE(mesh.hasIndices());
    EXPECT_EQ(mesh.getNumVertices(), 4u);
    mesh.clear();
    EXPECT_FALSE(mesh.hasVertices());
    EXPECT_FALSE(mesh.hasTexCoords());
}

TEST_F(Mesh, WireframeDrawsTheEdgesOfEveryTriangleOnly) {
    const ofMesh mesh = indexedSquare(100.5f, 100.5f, 200, 1, 1);
    glColor4f(1, 1, 1, 1);
    mesh.drawWireframe();
    // Inside the triangle (0, 1, 2), away from all edges.
    EXPECT_TRUE(colourNear(readPixel(250, 150), black));
    // On the top edge, the left edge and the shared diagonal.
    EXPECT_TRUE(colourNear(readPixel(200, 100), white));
    EXPECT_TRUE(colourNear(readPixel(100, 200), white));
    EXPECT_TRUE(colourNear(readPixel(200, 200), white));
    GLint polygonMode[2] = {0, 0};
    glGetIntegerv(GL_POLYGON_MODE, polygonMode);
    EXPECT_EQ(polygonMode[0], GL_FILL);
    EXPECT_EQ(polygonMode[1], GL_FILL);

    mesh.draw();
    EXPECT_TRUE(colourNear(readPixel(250, 150), white)) << "filled again afterwards";
}

TEST_F(Mesh, PerspectiveMatrixBetweenPushAndPopWarpsTheDrawnSquare) {
    // Left half red, right half green.
    const ofTexture texture = makeTexture(2, 1, {red, green});
    const ofMesh square = indexedSquare(0, 0, 200, 2, 1);
    // Column-major: x' = (x + 200) / w, y' = (y + 100) / w, w = 1 + 0.002 x.
    const GLfloat warp[16] = {1, 0, 0, 0.002f, 0, 1, 0, 0, 0, 0, 1, 0, 200, 100, 0, 1};

    std::array<GLfloat, 16> before{}, after{};
    glGetFloatv(GL_MODELVIEW_MATRIX, before.data());
    glPushMatrix();
    glMultMatrixf(warp);
    texture.bind();
    square.draw();
    texture.unbind();
    glPopMatrix();
    glGetFloatv(GL_MODELVIEW_MATRIX, after.data());
    EXPECT_EQ(before, after);

    // Source (50, 100): w 1.1, lands at (227.3, 181.8); source (150, 100):
    // w 1.3, lands at (269.2, 153.8). The halves meet at x 250.
    EXPECT_TRUE(colourNear(readPixel(227, 182), red));
    EXPECT_TRUE(colourNear(readPixel(269, 154), green));
    // The corner (200, 0) lands at (285.7, 71.4): nothing beyond x 290.
    EXPECT_TRUE(colourNear(readPixel(292, 150), black));
    // Where the plain translation would have put the right half.
    EXPECT_TRUE(colourNear(readPixel(350, 200), black));
    // Near the top-left corner (200, 100), inside.
    EXPECT_TRUE(colourNear(readPixel(203, 106), red));
    // Below the slanted top edge of the right side: y at x 280 is about 73.
    EXPECT_TRUE(colourNear(readPixel(280, 60), black));
    EXPECT_TRUE(colourNear(readPixel(280, 80), green));
}

/// Client array and buffer state mesh drawing must leave as found.
struct ClientState {
    std::array<GLboolean, 4> arrays{};
    GLint clientUnit = 0;
    GLint texture = 0;

    static ClientState now() {
        ClientState state;
        state.arrays = {glIsEnabled(GL_VERTEX_ARRAY), glIsEnabled(GL_TEXTURE_COORD_ARRAY),
                        glIsEnabled(GL_COLOR_ARRAY), glIsEnabled(GL_NORMAL_ARRAY)};
        glGetIntegerv(GL_CLIENT_ACTIVE_TEXTURE, &state.clientUnit);
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &state.texture);
        return state;
    }
    bool operator==(const ClientState& o) const {
        return arrays == o.arrays && clientUnit == o.clientUnit && texture == o.texture;
    }
};

TEST_F(Mesh, DrawLeavesClientArraysAsFound) {
    const ofTexture texture = quadrantTexture();
    const ofMesh mesh = indexedSquare(0, 0, 50, 2, 2);
    ofMesh untextured = indexedSquare(100, 0, 50, 2, 2);
    untextured.clearTexCoords();
    const GLfloat colours[4] = {1, 1, 1, 1};
    struct Row {
        const char* name;
        bool arraysOn;
    };
    for (const Row& row : {Row{"all arrays off", false}, Row{"all arrays on", true}}) {
        SCOPED_TRACE(row.name);
        if (row.arraysOn) {
            glEnableClientState(GL_VERTEX_ARRAY);
            glEnableClientState(GL_TEXTURE_COORD_ARRAY);
            // A colour array on with a one-element pointer: drawing must not read it.
            glColorPointer(4, GL_FLOAT, 0, colours);
            glEnableClientState(GL_COLOR_ARRAY);
            glEnableClientState(GL_NORMAL_ARRAY);
        }
        const ClientState before = ClientState::now();
        texture.bind();
        mesh.draw();
        texture.unbind();
        untextured.draw();
        untextured.drawWireframe();
        EXPECT_TRUE(ClientState::now() == before);
        glDisableClientState(GL_VERTEX_ARRAY);
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        glDisableClientState(GL_COLOR_ARRAY);
        glDisableClientState(GL_NORMAL_ARRAY);
    }
    EXPECT_TRUE(colourNear(readPixel(125, 25), white)) << "a mesh without texture coordinates still draws";
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(Mesh, IndicesNamingNoVertexDrawNothing) {
    ofMesh mesh = indexedSquare(10, 10, 50, 1, 1);
    mesh.addTriangle(0, 1, 4);
    mesh.draw();
    mesh.draw();
    EXPECT_TRUE(colourNear(readPixel(35, 35), black));
    ofMesh empty;
    empty.draw();
    empty.drawWireframe();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

} // namespace
