// Frame time of a preset of N surfaces of one kind (N = 100 and 1000), all 25
// pixels wide and sharing one 640 x 360 image, drawn through the preset as the
// application draws it, against a plain OpenGL 2.1 loop that draws the same
// textured geometry with the same per-surface matrix (the homography of a
// warped quad) and the same alpha blending, state set once per frame. Circles
// are also set against warped quads of the same size drawn through the preset.
// The variants take turns in short batches within one run, so that all see the
// same machine load; every frame ends with glFinish, so the figure includes the
// rendering, not only the submission.
//
//     bench_surfaces [ROUNDS]

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "FrameTiming.h"
#include "ofAppRunner.h"
#include "ofGL.h"
#include "ofGLUtils.h"
#include "ofGraphics.h"
#include "ofLog.h"
#include "ofMesh.h"
#include "ofPixels.h"
#include "ofTexture.h"

#include "geometry/HomographyHelper.h"
#include "sources/BaseSource.h"
#include "sources/SourceType.h"
#include "surfaces/CircleSurface.h"
#include "surfaces/GridWarpSurface.h"
#include "surfaces/HexagonSurface.h"
#include "surfaces/QuadSurface.h"
#include "surfaces/SurfaceStack.h"
#include "surfaces/TriangleSurface.h"

namespace {

using namespace ofx::velmora;
using velmora_bench::frameMilliseconds;
using velmora_bench::median;

constexpr float surfaceSize = 25.0f;
constexpr int framesPerBatch = 10;
constexpr double drawGoal = 1.5;
constexpr double circleGoal = 2.0;

/// The top-left corner of surface i, tiled over the 1024 x 768 window.
Vec3 origin(int i) {
    constexpr int perRow = 36;
    const int column = i % perRow;
    const int row = (i / perRow) % 26;
    return Vec3(4.0f + column * 28.0f, 4.0f + row * 29.0f, 0.0f);
}

std::vector<Vec3> scaled(const Vec3& at, const std::vector<glm::vec2>& points) {
    std::vector<Vec3> vertices;
    for (const glm::vec2& p : points) vertices.emplace_back(at.x + p.x * surfaceSize, at.y + p.y * surfaceSize, 0.0f);
    return vertices;
}

struct Kind {
    const char* name;
    std::function<BaseSurface*(int i)> make;
};

BaseSurface* quad(int i, bool warped) {
    QuadSurface* surface = new QuadSurface();
    // Slightly out of square, so the warp is a real one.
    surface->setVertices(scaled(origin(i), {{0, 0}, {0.05f, 1}, {1, 0.95f}, {0.9f, 0}}));
    surface->setPerspectiveWarping(warped);
    return surface;
}

const Kind kinds[] = {
    {"triangle",
     [](int i) -> BaseSurface* {
         BaseSurface* s = new TriangleSurface();
         s->setVertices(scaled(origin(i), {{0.5f, 0}, {0, 1}, {1, 1}}));
         return s;
     }},
    {"quad", [](int i) { return quad(i, false); }},
    {"warped quad", [](int i) { return quad(i, true); }},
    {"hexagon",
     [](int i) -> BaseSurface* {
         BaseSurface* s = new HexagonSurface();
         s->setVertices(scaled(origin(i), {{0.5f, 0.5f}, {0.33f, 0}, {0.67f, 0}, {1, 0.5f}, {0.67f, 1}, {0.33f, 1}, {0, 0.5f}}));
         return s;
     }},
    {"2x2 grid",
     [](int i) -> BaseSurface* {
         BaseSurface* s = new GridWarpSurface();
         s->setVertices(scaled(origin(i), {{0, 0}, {0.5f, 0}, {1, 0}, {0, 0.5f}, {0.55f, 0.45f}, {1, 0.5f}, {0, 1}, {0.5f, 1}, {1, 1}}));
         return s;
     }},
    {"circle",
     [](int i) -> BaseSurface* {
         CircleSurface* s = new CircleSurface();
         s->setVertices(scaled(origin(i), {{0, 0}, {0.05f, 1}, {1, 0.95f}, {0.9f, 0}}));
         return s;
     }},
};

/// What the plain loop draws for one surface: its own arrays and matrix.
struct PlainSurface {
    std::vector<glm::vec3> vertices;
    std::vector<glm::vec2> texCoords;
    std::vector<ofIndexType> indices;
    bool warped = false;
    float matrix[16];
};

/// The same geometry as the surface draws: for a warped quad the box-sized
/// rectangle and the homography that puts it on the corners.
PlainSurface plainCopy(BaseSurface& surface) {
    PlainSurface plain;
    const ofMesh& mesh = surface.getMesh();
    plain.vertices = mesh.getVertices();
    plain.texCoords = mesh.getTexCoords();
    plain.indices = mesh.getIndices();
    QuadSurface* quadSurface = dynamic_cast<QuadSurface*>(&surface);
    plain.warped = quadSurface != nullptr && quadSurface->getPerspectiveWarping();
    if (plain.warped) {
        const ofRectangle box = quadSurface->getMeshBoundingBox();
        float src[4][2] = {{0, 0}, {box.width, 0}, {box.width, box.height}, {0, box.height}};
        float dst[4][2];
        for (int k = 0; k < 4; ++k) {
            dst[k][0] = plain.vertices[static_cast<std::size_t>(k)].x;
            dst[k][1] = plain.vertices[static_cast<std::size_t>(k)].y;
            plain.vertices[static_cast<std::size_t>(k)] = glm::vec3(src[k][0], src[k][1], 0.0f);
        }
        HomographyHelper::findHomography(src, dst, plain.matrix);
    }
    return plain;
}

/// Plain OpenGL 2.1: state set once per frame, then per surface the matrix,
/// the arrays and the draw.
void drawPlain(const std::vector<PlainSurface>& surfaces, GLuint texture) {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glColor4f(1, 1, 1, 1);
    for (const PlainSurface& s : surfaces) {
        if (s.warped) {
            glPushMatrix();
            glMultMatrixf(s.matrix);
        }
        glVertexPointer(3, GL_FLOAT, 0, s.vertices.data());
        glTexCoordPointer(2, GL_FLOAT, 0, s.texCoords.data());
        if (s.indices.empty()) {
            glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(s.vertices.size()));
        } else {
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(s.indices.size()), GL_UNSIGNED_INT, s.indices.data());
        }
        if (s.warped) glPopMatrix();
    }
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
}

/// A preset of `count` surfaces of one kind, sharing `source`; owns them.
class Preset {
public:
    Preset(const Kind& kind, int count, BaseSource* source) {
        for (int i = 0; i < count; ++i) {
            surfaces.emplace_back(kind.make(i));
            surfaces.back()->setSource(source);
            stack.push_back(surfaces.back().get());
        }
    }
    ~Preset() {
        stack.clear();
        velmora_bench::quietly([&] { surfaces.clear(); });
    }
    void draw() {
        ofPushStyle();
        ofSetColor(255, 255, 255, 255);
        stack.draw();
        ofPopStyle();
    }
    std::vector<PlainSurface> plain() {
        std::vector<PlainSurface> copies;
        for (auto& s : surfaces) copies.push_back(plainCopy(*s));
        return copies;
    }

private:
    std::vector<std::unique_ptr<BaseSurface>> surfaces;
    SurfaceStack stack;
};

struct Variant {
    std::string name;
    std::function<void()> draw;
    std::vector<double> times;
};

/// Runs the variants in turns; returns their medians in order.
std::vector<double> race(std::vector<Variant>& variants, int rounds) {
    for (Variant& v : variants) {
        for (int i = 0; i < framesPerBatch; ++i) frameMilliseconds(v.draw); // warm up
    }
    for (int round = 0; round < rounds; ++round) {
        for (Variant& v : variants) {
            for (int i = 0; i < framesPerBatch; ++i) v.times.push_back(frameMilliseconds(v.draw));
        }
    }
    std::vector<double> medians;
    for (const Variant& v : variants) medians.push_back(median(v.times));
    return medians;
}

} // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;
    if (!ofTrySetupOpenGL(1024, 768, OF_WINDOW)) return 1;
    glViewport(0, 0, 1024, 768);
    ofSetupScreenOrtho(1024, 768);
    ofSetLogLevel(OF_LOG_WARNING);
    ofTexture picture = velmora_bench::makePicture();
    velmora_bench::PictureSource source(&picture);
    const GLuint pictureId = picture.getTextureData().textureID;

    std::printf("Surfaces of %.0f px sharing one 640 x 360 image; median frame time (clear + draw + glFinish), "
                "%d frames per variant.\n",
                surfaceSize, rounds * framesPerBatch);
    std::printf("%-12s %5s  %10s  %10s  %7s  %s\n", "kind", "count", "preset ms", "plain ms", "ratio", "goal");
    bool allMet = true;
    for (int count : {100, 1000}) {
        for (const Kind& kind : kinds) {
            Preset preset(kind, count, &source);
            const std::vector<PlainSurface> plain = preset.plain();
            std::vector<Variant> variants = {
                {"plain", [&] { drawPlain(plain, pictureId); }, {}},
                {"preset", [&] { preset.draw(); }, {}},
            };
            std::unique_ptr<Preset> quads;
            const bool circle = std::string(kind.name) == "circle";
            if (circle) {
                quads.reset(new Preset(kinds[2], count, &source));
                variants.push_back({"quads", [&] { quads->draw(); }, {}});
            }
            const std::vector<double> medians = race(variants, rounds);
            const double ratio = medians[1] / medians[0];
            // A circle's own goal is against quads (below); against the plain
            // loop it is shown for information.
            const bool met = ratio <= drawGoal;
            if (!circle) allMet = allMet && met;
            std::printf("%-12s %5d  %10.3f  %10.3f  %6.2fx  %s\n", kind.name, count, medians[1], medians[0], ratio,
                        circle ? "(for information)" : (met ? "<= 1.5x plain: met" : "<= 1.5x plain: NOT met"));
            if (circle) {
                const double circleRatio = medians[1] / medians[2];
                const bool circleMet = circleRatio <= circleGoal;
                allMet = allMet && circleMet;
                std::printf("%-12s %5d  %10.3f  %10.3f  %6.2fx  <= %.1fx warped quads of the same size: %s\n",
                            "circle/quad", count, medians[1], medians[2], circleRatio, circleGoal,
                            circleMet ? "met" : "NOT met");
            }
            std::fflush(stdout);
        }
    }
    std::printf("all goals: %s\n", allMet ? "met" : "NOT met");
    return 0;
}
