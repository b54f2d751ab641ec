/*
 * Keeps one textured triangle in the mesh inherited from the base class. Both setup functions end
 * in the same rebuild, which sets the source and refills the mesh with three vertex and texture
 * coordinate pairs. Drawing, editing, hit testing and outlines are then handed to shared base
 * helpers that work on that mesh. Only the two indexed getters check their index here and read the
 * mesh directly.
 */
#include "TriangleSurface.h"

#include <memory>
#include <ostream>
#include <stdexcept>

#include "ofAppRunner.h"
#include "ofLog.h"
#include "ofPolyline.h"

#include "SurfaceType.h"

namespace ofx {
namespace velmora {

namespace {

constexpr int cornerCount = 3;

} // namespace

// During construction a virtual call resolves to this class, so this runs the triangle's own
// placement even for a derived type.
TriangleSurface::TriangleSurface() { setup(); }

TriangleSurface::~TriangleSurface() = default;

void TriangleSurface::setup() {
    const float w = static_cast<float>(ofGetWidth());
    const float h = static_cast<float>(ofGetHeight());
    // A 1024 x 768 window gives (512, 0), (0, 768) and (1024, 768). Passing the current source
    // back in changes the geometry alone.
    setup(Vec3(w / 2.0f, 0.0f, 0.0f), Vec3(0.0f, h, 0.0f), Vec3(w, h, 0.0f), Vec2(0.5f, 0.0f), Vec2(0.0f, 1.0f),
          Vec2(1.0f, 1.0f), source);
}

void TriangleSurface::setup(const Vec3& p1, const Vec3& p2, const Vec3& p3, const Vec2& t1, const Vec2& t2,
                            const Vec2& t3, BaseSource* src) {
    setSource(src);
    // The add calls append, so without this a second setup would leave six vertices.
    mesh.clear();
    mesh.addVertex(p1.toOf());
    mesh.addVertex(p2.toOf());
    mesh.addVertex(p3.toOf());
    mesh.addTexCoord(t1.toOf());
    mesh.addTexCoord(t2.toOf());
    mesh.addTexCoord(t3.toOf());
}

void TriangleSurface::draw() { drawTexturedMesh(); }

void TriangleSurface::setVertex(int index, const Vec3& p) { setMeshVertex(index, p); }

void TriangleSurface::setVertices(const std::vector<Vec3>& vertices) { setMeshVertices(vertices); }

void TriangleSurface::setTexCoord(int index, const Vec2& t) { setMeshTexCoord(index, t); }

void TriangleSurface::setTexCoords(const std::vector<Vec2>& texCoords) { setMeshTexCoords(texCoords); }

void TriangleSurface::moveBy(const Vec3& d) { moveMeshBy(d); }

void TriangleSurface::fullScreen() {}

int TriangleSurface::getType() const { return SurfaceType::Triangle; }

bool TriangleSurface::hitTest(const Vec2& p) const { return hitTestHitArea(p); }

ofPolyline TriangleSurface::getHitArea() const { return filledHitArea(); }

void TriangleSurface::fillHitArea(ofPolyline& outline) const { fillVertexOutline({0, 1, 2}, outline); }

ofPolyline TriangleSurface::getTextureHitArea() const { return filledTextureHitArea(); }

void TriangleSurface::fillTextureHitArea(ofPolyline& outline) const { fillTexCoordOutline({0, 1, 2}, outline); }

std::vector<Vec3> TriangleSurface::getVertices() const { return meshVertices(); }

std::vector<Vec2> TriangleSurface::getTexCoords() const { return meshTexCoords(); }

BaseSurface* TriangleSurface::clone() const {
    // The copy starts with the default placement and is held here so that an exception in either
    // step below deletes it.
    std::unique_ptr<TriangleSurface> copy(new TriangleSurface());
    copyGeometryTo(*copy);
    shareSourceWithClone(*copy);
    return copy.release();
}

Vec2 TriangleSurface::getVertex(int i) const {
    // Tested while still signed: the cast below would turn -1 into a huge index.
    if (i < 0 || i >= cornerCount) {
        ofLogNotice() << "Vertex with this index does not exist: " << i << std::endl;
        throw std::runtime_error("Vertex index out of bounds.");
    }
    const glm::vec3 vertex = mesh.getVertex(static_cast<std::size_t>(i));
    // z is dropped here, whereas getVertices returns Vec3 values.
    return Vec2(vertex.x, vertex.y);
}

Vec2 TriangleSurface::getTexCoord(int i) const {
    if (i < 0 || i >= cornerCount) {
        ofLogNotice() << "Texture coordinate with this index does not exist: " << i << std::endl;
        throw std::runtime_error("Texture coordinate index out of bounds.");
    }
    return Vec2(mesh.getTexCoord(static_cast<std::size_t>(i)));
}

} // namespace velmora
} // namespace ofx
