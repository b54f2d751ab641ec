// Meshes drawn in an ofDrawBatch: what they draw, the GL state found before the
// batch put back at its end, immediate-mode drawing inside a batch seeing no
// texture left bound. Also the texture's upload stamp, which tells drawing
// code whether pixels changed.

#include "GraphicsGlTestSupport.h"
#include "ofDrawBatch.h"
#include "ofFbo.h"
#include "ofGraphics.h"
#include "ofMesh.h"

namespace {

using namespace graphics_gl_test;

using DrawBatch = GraphicsGlTest;

/// The square (x, y)..(x + size, y + size), texture coordinates 0..1.
ofMesh square(float x, float y, float size) {
    ofMesh mesh;
    mesh.addVertex(glm::vec3(x, y, 0));
    mesh.addVertex(glm::vec3(x + size, y, 0));
    mesh.addVertex(glm::vec3(x + size, y + size, 0));
    mesh.addVertex(glm::vec3(x, y + size, 0));
    mesh.addTexCoord(glm::vec2(0, 0));
    mesh.addTexCoord(glm::vec2(1, 0));
    mesh.addTexCoord(glm::vec2(1, 1));
    mesh.addTexCoord(glm::vec2(0, 1));
    // Both triangles share the diagonal from corner 0 to corner 2 and wind the same way, so
    // together they cover the square without overlap.
    mesh.addTriangle(0, 2, 3);
    mesh.addTriangle(0, 1, 2);
    return mesh;
}

// A single texel gives the whole square one colour, so a check at its centre does not depend on
// orientation or filtering.
ofTexture solid(const glm::u8vec4& colour) { return makeTexture(1, 1, {colour}); }

// Each call makes a full bind, draw, unbind round, so consecutive calls in a batch also put an
// unbind between two meshes.
void drawTextured(const ofTexture& texture, const ofMesh& mesh) {
    texture.bind(0);
    mesh.draw();
    texture.unbind(0);
}

// Reads the binding of whichever texture unit is active at the call.
GLint boundTexture() {
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    return bound;
}

TEST_F(DrawBatch, MeshesDrawTheirTexturesAndTheStateFoundComesBackAtTheEnd) {
    const ofTexture redTexture = solid(red);
    const ofTexture greenTexture = solid(green);
    const ofTexture found = solid(blue);
    ofEnableNormalizedTexCoords();
    struct Row {
        const char* name;
        bool vertexArrayOn, texCoordArrayOn, textureOn;
    };
    // Opposite starting states: a batch that always ended with everything off, or always on, would
    // fail one of the rows.
    for (const Row& row : {Row{"everything off", false, false, false}, Row{"everything on", true, true, true}}) {
        SCOPED_TRACE(row.name);
        glClear(GL_COLOR_BUFFER_BIT);
        // No mesh uses the blue texture, so a red or green binding left over from the batch cannot
        // pass for the one found.
        glBindTexture(GL_TEXTURE_2D, found.getTextureData().textureID);
        row.textureOn ? glEnable(GL_TEXTURE_2D) : glDisable(GL_TEXTURE_2D);
        row.vertexArrayOn ? glEnableClientState(GL_VERTEX_ARRAY) : glDisableClientState(GL_VERTEX_ARRAY);
        row.texCoordArrayOn ? glEnableClientState(GL_TEXTURE_COORD_ARRAY)
                            : glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        {
            // The inner scope ends the batch through its destructor; the state checks have to come
            // after the closing brace.
            ofDrawBatch batch;
            drawTextured(redTexture, square(10, 10, 20));
            drawTextured(greenTexture, square(40, 10, 20));
            // Going back to red after green shows that the switch really happens: a stale binding
            // would paint this square green.
            drawTextured(redTexture, square(70, 10, 20));
            EXPECT_TRUE(ofDrawBatch::isOpen());
        }
        EXPECT_FALSE(ofDrawBatch::isOpen());
        EXPECT_TRUE(velmora_test::pixelIs(20, 20, red));
        EXPECT_TRUE(velmora_test::pixelIs(50, 20, green));
        EXPECT_TRUE(velmora_test::pixelIs(80, 20, red));
        EXPECT_EQ(boundTexture(), static_cast<GLint>(found.getTextureData().textureID));
        EXPECT_EQ(glIsEnabled(GL_TEXTURE_2D) == GL_TRUE, row.textureOn);
        EXPECT_EQ(glIsEnabled(GL_VERTEX_ARRAY) == GL_TRUE, row.vertexArrayOn);
        EXPECT_EQ(glIsEnabled(GL_TEXTURE_COORD_ARRAY) == GL_TRUE, row.texCoordArrayOn);
    }
    // The last row ends with arrays and texturing on and the blue texture bound, so all of it is
    // undone here.
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_TEXTURE_2D);
}

TEST_F(DrawBatch, ShapesAndFrameBuffersInsideABatchSeeNoTextureLeftBound) {
    const ofTexture redTexture = solid(red);
    ofEnableNormalizedTexCoords();
    ofFbo frameBuffer;
    ASSERT_TRUE(frameBuffer.allocate(16, 16));
    {
        ofDrawBatch batch;
        drawTextured(redTexture, square(10, 10, 20));
        glColor4f(1, 1, 1, 1);
        // Filled, because the check reads the rectangle's centre (50, 20), which an outline would
        // leave black.
        ofFill();
        ofDrawRectangle(40, 10, 20, 20);
        // Same texture as the previous mesh, but with an untextured shape between them, so it has
        // to take effect again.
        drawTextured(redTexture, square(70, 10, 20));
        frameBuffer.begin();
        ofClear(0, 0, 0, 255);
        // With the red texture still applied in GL's default modulate mode, green (0, 1, 0) times
        // red (1, 0, 0) would come out black, so the green channel check below would fail.
        glColor4f(0, 1, 0, 1);
        ofDrawRectangle(0, 0, 16, 16);
        frameBuffer.end();
        glColor4f(1, 1, 1, 1);
    }
    EXPECT_TRUE(velmora_test::pixelIs(20, 20, red));
    EXPECT_TRUE(velmora_test::pixelIs(50, 20, white)) << "the rectangle is drawn untextured";
    EXPECT_TRUE(velmora_test::pixelIs(80, 20, red));
    ofPixels inside;
    ASSERT_TRUE(frameBuffer.getTexture().readToPixels(inside));
    // The index points at the pixel's first channel, red; one further is green.
    EXPECT_EQ(inside[inside.getPixelIndex(8, 8)], 0) << "red channel: the frame buffer's square is untextured green";
    EXPECT_EQ(inside[inside.getPixelIndex(8, 8) + 1], 255);
}

TEST_F(DrawBatch, UploadStampChangesWithUploadsOnlyAndIsSharedByCopies) {
    ofTexture texture = solid(red);
    const std::uint64_t first = texture.getUploadStamp();
    // Zero is what a cleared texture reports at the end of this test, so a loaded one must differ
    // from it.
    EXPECT_NE(first, 0u);
    // Taken before the second upload, so the later comparison shows that the copy follows the new
    // stamp instead of keeping the old number.
    const ofTexture copy = texture;
    EXPECT_EQ(copy.getUploadStamp(), first);
    texture.bind(0);
    square(10, 10, 20).draw();
    texture.unbind(0);
    EXPECT_EQ(texture.getUploadStamp(), first) << "drawing with it changes nothing";

    ofPixels pixels;
    pixels.allocate(1, 1, 4);
    pixels.set(0);
    texture.loadData(pixels);
    EXPECT_GT(texture.getUploadStamp(), first);
    EXPECT_EQ(copy.getUploadStamp(), texture.getUploadStamp()) << "a copy names the same pixels";
    texture.clear();
    EXPECT_EQ(texture.getUploadStamp(), 0u);
}

} // namespace
