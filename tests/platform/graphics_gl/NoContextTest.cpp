// Code that builds surfaces may run where no window was opened (pure tests):
// the GL resources must then fail softly instead of calling into GL.

#include <gtest/gtest.h>

#include "ofFbo.h"
#include "ofGLUtils.h"
#include "ofMesh.h"
#include "ofPixels.h"
#include "ofTexture.h"

namespace {

TEST(WithoutGlContext, TexturesKeepTheirSizeButStayUnallocated) {
    if (ofIsGLContextReady()) GTEST_SKIP() << "an earlier test in this process opened the window";
    ofPixels checkerboard;
    checkerboard.allocate(500, 500, 1);
    checkerboard.set(255);
    ofTexture texture;
    texture.loadData(checkerboard);
    EXPECT_FALSE(texture.isAllocated());
    EXPECT_EQ(texture.getWidth(), 500.0f);
    EXPECT_EQ(texture.getHeight(), 500.0f);
    texture.bind();
    texture.draw(0, 0);
    texture.unbind();

    ofMesh mesh;
    mesh.addVertex(glm::vec3(0, 0, 0));
    mesh.addVertex(glm::vec3(1, 0, 0));
    mesh.addVertex(glm::vec3(0, 1, 0));
    mesh.draw();
    mesh.drawWireframe();

    ofFbo fbo;
    EXPECT_FALSE(fbo.allocate(64, 64));
    EXPECT_FALSE(fbo.isAllocated());
    fbo.begin();
    fbo.end();
}

} // namespace
