// Frame time of 100 textured quads of 256 x 256 drawn through ofTexture::bind
// and ofMesh::draw, against a plain OpenGL 2.1 loop drawing the same quads with
// the same textures. The two take turns in short batches within one run, so
// that both see the same machine load; each frame ends with glFinish, so the
// figure includes the rendering itself, not only the submission.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include "FrameTiming.h"
#include "ofAppRunner.h"
#include "ofGL.h"
#include "ofGLUtils.h"
#include "ofMesh.h"
#include "ofPixels.h"
#include "ofTexture.h"
#include "ofVec3f.h"

namespace {

constexpr int quadCount = 100;
constexpr int quadSize = 256;
constexpr int rounds = 15;
constexpr int framesPerBatch = 20;

using velmora_bench::frameMilliseconds;
using velmora_bench::median;

struct Scene {
    /// Drawn size of each quad in window pixels.
    float drawnSize = 0.0f;
    std::vector<ofTexture> textures;
    std::vector<ofMesh> meshes;          // one per quad, texture coordinates 0..1
    std::vector<ofMesh> pixelMeshes;     // the same with coordinates in pixels
    std::vector<glm::vec3> positions;    // top-left corner of each quad
};

/// A 256 x 256 picture of its own for quad `i`: stripes in a colour of its own.
ofPixels picture(int i) {
    ofPixels pixels;
    pixels.allocate(quadSize, quadSize, 4);
    for (int y = 0; y < quadSize; ++y) {
        for (int x = 0; x < quadSize; ++x) {
            const std::size_t at = pixels.getPixelIndex(x, y);
            const bool stripe = ((x + y + i) / 16) % 2 == 0;
            pixels[at + 0] = static_cast<unsigned char>(stripe ? 40 + i * 2 : 255 - i);
            pixels[at + 1] = static_cast<unsigned char>(x);
            pixels[at + 2] = static_cast<unsigned char>(y);
            pixels[at + 3] = 255;
        }
    }
    return pixels;
}

ofMesh quad(const glm::vec3& at, float s, float extent) {
    ofMesh mesh;
    mesh.addVertex(at);
    mesh.addVertex(at + ofVec3f(s, 0, 0));
    mesh.addVertex(at + ofVec3f(s, s, 0));
    mesh.addVertex(at + ofVec3f(0, s, 0));
    mesh.addTexCoord(glm::vec2(0, 0));
    mesh.addTexCoord(glm::vec2(extent, 0));
    mesh.addTexCoord(glm::vec2(extent, extent));
    mesh.addTexCoord(glm::vec2(0, extent));
    mesh.addTriangle(0, 2, 3);
    mesh.addTriangle(0, 1, 2);
    return mesh;
}

/// Quads drawn `drawnSize` pixels wide with the given textures (copies share them).
Scene buildScene(const std::vector<ofTexture>& textures, float drawnSize) {
    Scene scene;
    scene.drawnSize = drawnSize;
    scene.textures = textures;
    for (int i = 0; i < quadCount; ++i) {
        // A 10 x 10 grid over the 1024 x 768 window; full-size quads overlap.
        const glm::vec3 at(static_cast<float>((i % 10) * 77), static_cast<float>((i / 10) * 51), 0.0f);
        scene.meshes.push_back(quad(at, drawnSize, 1.0f));
        scene.pixelMeshes.push_back(quad(at, drawnSize, static_cast<float>(quadSize)));
        scene.positions.push_back(at);
    }
    return scene;
}

/// The surfaces' way: normalised coordinates on, bind, draw the mesh, unbind.
void drawWithMesh(const Scene& scene) {
    const bool wasNormalized = ofGetUsingNormalizedTexCoords();
    ofEnableNormalizedTexCoords();
    for (int i = 0; i < quadCount; ++i) {
        scene.textures[i].bind();
        scene.meshes[i].draw();
        scene.textures[i].unbind();
    }
    if (!wasNormalized) ofDisableNormalizedTexCoords();
}

/// The same with texture coordinates in pixels (the texture matrix scales them).
void drawWithMeshInPixels(const Scene& scene) {
    for (int i = 0; i < quadCount; ++i) {
        scene.textures[i].bind();
        scene.pixelMeshes[i].draw();
        scene.textures[i].unbind();
    }
}

/// Plain OpenGL 2.1: state set once per frame, then bind and draw per quad.
void drawWithPlainGl(const Scene& scene) {
    static const GLuint indices[6] = {0, 2, 3, 0, 1, 2};
    static const GLfloat texCoords[8] = {0, 0, 1, 0, 1, 1, 0, 1};
    glEnable(GL_TEXTURE_2D);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glTexCoordPointer(2, GL_FLOAT, 0, texCoords);
    for (int i = 0; i < quadCount; ++i) {
        glBindTexture(GL_TEXTURE_2D, scene.textures[i].getTextureData().textureID);
        glVertexPointer(3, GL_FLOAT, 0, scene.meshes[i].getVertices().data());
        glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_INT, indices);
    }
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_TEXTURE_2D);
}

/// Runs the three variants in turns and prints their median frame times.
void measure(const Scene& scene, const char* title) {
    struct Variant {
        const char* name;
        std::function<void()> draw;
        std::vector<double> times;
    };
    std::vector<Variant> variants = {
        {"plain OpenGL 2.1 loop", [&] { drawWithPlainGl(scene); }, {}},
        {"ofMesh::draw, normalised coordinates", [&] { drawWithMesh(scene); }, {}},
        {"ofMesh::draw, pixel coordinates", [&] { drawWithMeshInPixels(scene); }, {}},
    };
    for (Variant& variant : variants) {
        for (int i = 0; i < framesPerBatch; ++i) frameMilliseconds(variant.draw); // warm up
    }
    for (int round = 0; round < rounds; ++round) {
        for (Variant& variant : variants) {
            for (int i = 0; i < framesPerBatch; ++i) variant.times.push_back(frameMilliseconds(variant.draw));
        }
    }

    const double plain = median(variants[0].times);
    std::printf("%s\n", title);
    for (const Variant& variant : variants) {
        std::printf("  %-40s %8.3f ms   %.3f x plain\n", variant.name, median(variant.times),
                    median(variant.times) / plain);
    }
}

} // namespace

int main() {
    if (!ofTrySetupOpenGL(1024, 768, OF_WINDOW)) return 1;
    glDisable(GL_BLEND);
    std::vector<ofTexture> textures(quadCount);
    for (int i = 0; i < quadCount; ++i) textures[i].allocate(picture(i));

    std::printf("%d textured quads, textures of %d x %d, %d frames per variant, median frame time "
                "(clear + draw + glFinish):\n",
                quadCount, quadSize, quadSize, rounds * framesPerBatch);
    measure(buildScene(textures, static_cast<float>(quadSize)), "quads drawn at 256 x 256 (the figure):");
    measure(buildScene(textures, 8.0f), "quads drawn at 8 x 8 (per-call overhead, for information):");
    std::printf("goal: ofMesh::draw at most 1.1 x plain at 256 x 256\n");
    return 0;
}
