/*
 * Keeps a hexagon as one mesh of a centre vertex and six rim vertices, each paired by index with a
 * texture coordinate. The default layout feeds the longer setup, the one place here that writes
 * triangles. Edits, drawing and hit tests go straight to the shared mesh helpers. The outline
 * methods name rim indexes 1 to 6, so they depend on the vertex order the default layout uses.
 */
#include "HexagonSurface.h"

#include <memory>

#include "ofAppRunner.h"
#include "ofPolyline.h"

#include "SurfaceType.h"

namespace ofx {
namespace velmora {

HexagonSurface::HexagonSurface() { setup(); }

HexagonSurface::~HexagonSurface() = default;

void HexagonSurface::setup() {
    const float w = static_cast<float>(ofGetWidth());
    const float h = static_cast<float>(ofGetHeight());
    const float t = w / 3.0f;
    const float third = 1.0f / 3.0f;
    const float twoThirds = 2.0f / 3.0f;
    // In a 1200 x 600 window t is 400, so the rim starts at (400, 0), (800, 0), (1200, 300).
    const std::vector<Vec3> vertices = {
        Vec3(w / 2.0f, h / 2.0f, 0.0f), Vec3(t, 0.0f, 0.0f), Vec3(t + t, 0.0f, 0.0f), Vec3(w, h / 2.0f, 0.0f),
        Vec3(t + t, h, 0.0f),           Vec3(t, h, 0.0f),    Vec3(0.0f, h / 2.0f, 0.0f),
    };
    const std::vector<Vec2> texCoords = {
        Vec2(0.5f, 0.5f),      Vec2(third, 0.0f), Vec2(twoThirds, 0.0f), Vec2(1.0f, 0.5f),
        Vec2(twoThirds, 1.0f), Vec2(third, 1.0f), Vec2(0.0f, 0.5f),
    };
    setup(vertices, texCoords, source);
}

void HexagonSurface::setup(const std::vector<Vec3>& vertices, const std::vector<Vec2>& texCoords, BaseSource* src) {
    setSource(src);
    // The add calls below append, so without this a second setup would leave 14 vertices.
    mesh.clear();
    for (const Vec3& vertex : vertices) mesh.addVertex(vertex.toOf());
    // A fan around vertex 0; the last step also closes the rim back to vertex 1.
    const ofIndexType n = static_cast<ofIndexType>(vertices.size());
    // With seven vertices j runs from 1 to 5, and j = 5 adds both (0, 5, 6) and (0, 6, 1). Writing
    // j + 1 < n instead of j < n - 1 keeps an empty list from wrapping the unsigned count.
    for (ofIndexType j = 1; j + 1 < n; ++j) {
        mesh.addTriangle(0, j, j + 1);
        if (j == n - 2) mesh.addTriangle(0, n - 1, 1);
    }
    for (const Vec2& texCoord : texCoords) mesh.addTexCoord(texCoord.toOf());
}

void HexagonSurface::draw() { drawTexturedMesh(); }

void HexagonSurface::setVertex(int index, const Vec3& p) { setMeshVertex(index, p); }

void HexagonSurface::setVertices(const std::vector<Vec3>& vertices) { setMeshVertices(vertices); }

void HexagonSurface::setTexCoord(int index, const Vec2& t) { setMeshTexCoord(index, t); }

void HexagonSurface::setTexCoords(const std::vector<Vec2>& texCoords) { setMeshTexCoords(texCoords); }

void HexagonSurface::moveBy(const Vec3& d) { moveMeshBy(d); }

void HexagonSurface::fullScreen() {}

int HexagonSurface::getType() const { return SurfaceType::Hexagon; }

bool HexagonSurface::hitTest(const Vec2& p) const { return hitTestHitArea(p); }

ofPolyline HexagonSurface::getHitArea() const { return filledHitArea(); }

void HexagonSurface::fillHitArea(ofPolyline& outline) const { fillVertexOutline({1, 2, 3, 4, 5, 6}, outline); }

ofPolyline HexagonSurface::getTextureHitArea() const { return filledTextureHitArea(); }

void HexagonSurface::fillTextureHitArea(ofPolyline& outline) const { fillTexCoordOutline({1, 2, 3, 4, 5, 6}, outline); }

std::vector<Vec3> HexagonSurface::getVertices() const { return meshVertices(); }

std::vector<Vec2> HexagonSurface::getTexCoords() const { return meshTexCoords(); }

BaseSurface* HexagonSurface::clone() const {
    // The smart pointer frees the half-built copy if a later step throws; release then hands it to
    // the caller.
    std::unique_ptr<HexagonSurface> copy(new HexagonSurface());
    copyGeometryTo(*copy);
    shareSourceWithClone(*copy);
    return copy.release();
}

} // namespace velmora
} // namespace ofx
