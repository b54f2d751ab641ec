/*
 * Draws a textured quad either as two plain triangles or through a projective matrix that bends a
 * box-sized copy of the mesh onto the four corners. Edits touch only the mesh; the warped draw
 * compares its corners with a cached copy and recomputes the matrix when they differ. The matrix
 * and the box-sized copy both take their size from the same bounding box, and corner k means the
 * same corner in each. Setup brings mesh, cache and matrix into step from the start.
 */
#include "QuadSurface.h"

#include <cassert>
#include <iostream>
#include <memory>
#include <ostream>
#include <stdexcept>

#include "ofAppRunner.h"
#include "ofGL.h"
#include "ofGLUtils.h"
#include "ofGraphics.h"
#include "ofLog.h"
#include "ofPolyline.h"
#include "ofTexture.h"

#include "SurfaceType.h"
#include "geometry/HomographyHelper.h"
#include "sources/BaseSource.h"

namespace ofx {
namespace velmora {

namespace {

constexpr int cornerCount = 4;

} // namespace

QuadSurface::QuadSurface() : perspectiveWarping(false) { setup(); }

QuadSurface::~QuadSurface() { std::cout << "QuadSurface destructor." << std::endl; }

void QuadSurface::setup() {
    const float w = static_cast<float>(ofGetWidth());
    const float h = static_cast<float>(ofGetHeight());
    // Passing the current source back in lets the rebuild keep it.
    setup(Vec3(0.0f, 0.0f, 0.0f), Vec3(0.0f, h, 0.0f), Vec3(w, h, 0.0f), Vec3(w, 0.0f, 0.0f), Vec2(0.0f, 0.0f),
          Vec2(1.0f, 0.0f), Vec2(1.0f, 1.0f), Vec2(0.0f, 1.0f), source);
}

void QuadSurface::setup(const Vec3& p0, const Vec3& p1, const Vec3& p2, const Vec3& p3, const Vec2& t0, const Vec2& t1,
                        const Vec2& t2, const Vec2& t3, BaseSource* newSource) {
    setSource(newSource);
    mesh.clear();
    mesh.addVertex(p0.toOf());
    mesh.addVertex(p1.toOf());
    mesh.addVertex(p2.toOf());
    mesh.addVertex(p3.toOf());
    // Both triangles share the diagonal from corner 0 to corner 2, so together they cover the quad
    // without a gap.
    mesh.addTriangle(0, 2, 3);
    mesh.addTriangle(0, 1, 2);
    mesh.addTexCoord(t0.toOf());
    mesh.addTexCoord(t1.toOf());
    mesh.addTexCoord(t2.toOf());
    mesh.addTexCoord(t3.toOf());
    // Cache and matrix are taken from the same corners, so the first warped draw recomputes only
    // if a corner has been changed since.
    meshCache = mesh;
    calculateHomography();
}

void QuadSurface::draw() {
    if (!hasDrawableTexture()) return;
    // The corner loop and updateWarpedMesh index corners 0 to 3 directly and rely on this count.
    // The check vanishes in builds that define NDEBUG.
    assert(mesh.getNumVertices() == cornerCount && "a quad's mesh must keep exactly four vertices");
    ofTexture* texture = shownTexture();

    if (!perspectiveWarping) {
        const bool wasNormalized = ofGetUsingNormalizedTexCoords();
        ofEnableNormalizedTexCoords();
        ofPushStyle();
        // White leaves the texture untinted, and the style bracket gives the caller its own colour
        // back.
        ofSetColor(255, 255, 255);
        texture->bind(0);
        mesh.draw();
        texture->unbind(0);
        ofPopStyle();
        if (!wasNormalized) ofDisableNormalizedTexCoords();
        return;
    }

    // Only a change of the corners makes the matrix stale; texture
    // coordinates do not enter it.
    for (std::size_t k = 0; k < cornerCount; ++k) {
        // One differing corner is enough, since the matrix depends on all four together. The cache
        // is refreshed along with it, or every later frame would recompute.
        if (mesh.getVertex(k) != meshCache.getVertex(k)) {
            calculateHomography();
            meshCache = mesh;
            break;
        }
    }

    // Corner k of the box-sized copy is source point k of the homography, so
    // the matrix puts it exactly on vertex k, and the w component it produces
    // makes the texture interpolate in perspective across both triangles.
    const ofRectangle box = getMeshBoundingBox();
    // Corners (100, 50), (500, 80), (480, 400), (120, 380) give a box of 400 x 350. The copy's
    // corner 2 is then (400, 350), which the matrix carries to (480, 400).
    updateWarpedMesh(box.width, box.height);

    // The push has to come before glMultMatrixf so that the pop removes the warp from whatever is
    // drawn next.
    ofPushMatrix();
    const bool wasNormalized = ofGetUsingNormalizedTexCoords();
    ofEnableNormalizedTexCoords();
    glMultMatrixf(homography);
    texture->bind(0);
    warpedMesh.draw();
    texture->unbind(0);
    if (!wasNormalized) ofDisableNormalizedTexCoords();
    ofPopMatrix();
}

void QuadSurface::updateWarpedMesh(float width, float height) {
    // Only what differs is written: the triangles and coordinates rarely
    // change, and copying the whole mesh every frame showed in profiles.
    if (warpedMesh.getIndices() != mesh.getIndices()) warpedMesh.getIndices() = mesh.getIndices();
    if (warpedMesh.getTexCoords() != mesh.getTexCoords()) warpedMesh.getTexCoords() = mesh.getTexCoords();
    std::vector<glm::vec3>& corners = warpedMesh.getVertices();
    // The corners are written by index, so the vector must have its size first. After the first
    // call the size stays the same and nothing is allocated.
    corners.resize(mesh.getNumVertices());
    corners[0] = glm::vec3(0.0f, 0.0f, 0.0f);
    corners[1] = glm::vec3(width, 0.0f, 0.0f);
    corners[2] = glm::vec3(width, height, 0.0f);
    corners[3] = glm::vec3(0.0f, height, 0.0f);
}

void QuadSurface::setVertex(int index, const Vec3& p) { setMeshVertex(index, p); }

void QuadSurface::setVertices(const std::vector<Vec3>& vertices) { setMeshVertices(vertices); }

void QuadSurface::setTexCoord(int index, const Vec2& t) { setMeshTexCoord(index, t); }

void QuadSurface::setTexCoords(const std::vector<Vec2>& texCoords) { setMeshTexCoords(texCoords); }

void QuadSurface::moveBy(const Vec3& d) { moveMeshBy(d); }

void QuadSurface::fullScreen() {
    const float w = static_cast<float>(ofGetWidth());
    const float h = static_cast<float>(ofGetHeight());
    // These calls write to the mesh directly, so the moved flag and the event have to follow here.
    // The matrix is left alone: the next warped draw sees the changed corners.
    mesh.setVertex(0, glm::vec3(0.0f, 0.0f, 0.0f));
    mesh.setVertex(1, glm::vec3(w, 0.0f, 0.0f));
    mesh.setVertex(2, glm::vec3(w, h, 0.0f));
    mesh.setVertex(3, glm::vec3(0.0f, h, 0.0f));
    setMoved(true);
    notifyVerticesChanged();
}

int QuadSurface::getType() const { return SurfaceType::Quad; }

bool QuadSurface::hitTest(const Vec2& p) const { return hitTestHitArea(p); }

ofPolyline QuadSurface::getHitArea() const { return filledHitArea(); }

void QuadSurface::fillHitArea(ofPolyline& outline) const { fillVertexOutline({0, 1, 2, 3}, outline); }

ofPolyline QuadSurface::getTextureHitArea() const { return filledTextureHitArea(); }

void QuadSurface::fillTextureHitArea(ofPolyline& outline) const { fillTexCoordOutline({0, 1, 2, 3}, outline); }

std::vector<Vec3> QuadSurface::getVertices() const { return meshVertices(); }

std::vector<Vec2> QuadSurface::getTexCoords() const { return meshTexCoords(); }

BaseSurface* QuadSurface::clone() const {
    std::unique_ptr<QuadSurface> copy(new QuadSurface());
    copyGeometryTo(*copy);
    // The flag belongs to this class and is carried over separately from the shared geometry copy.
    copy->setPerspectiveWarping(getPerspectiveWarping());
    shareSourceWithClone(*copy);
    return copy.release();
}

// Nothing needs refreshing on a switch, because corners moved while warping was off still differ
// from the cache at the next warped draw.
void QuadSurface::setPerspectiveWarping(bool warping) { perspectiveWarping = warping; }

bool QuadSurface::getPerspectiveWarping() const { return perspectiveWarping; }

void QuadSurface::calculateHomography() {
    const ofRectangle box = getMeshBoundingBox();
    const float w = box.width;
    const float h = box.height;
    // The box is placed at the origin, so the quad's position on screen is carried by the matrix
    // alone. With corners (0, 0), (800, 0), (800, 600), (0, 600) source and target points coincide
    // and the mapping changes nothing.
    float src[4][2] = {{0.0f, 0.0f}, {w, 0.0f}, {w, h}, {0.0f, h}};
    float dst[4][2];
    for (std::size_t k = 0; k < cornerCount; ++k) {
        const glm::vec3 vertex = mesh.getVertex(k);
        // Only x and y enter the matrix; a corner's z has no effect on it.
        dst[k][0] = vertex.x;
        dst[k][1] = vertex.y;
    }
    HomographyHelper::findHomography(src, dst, homography);
}

ofRectangle QuadSurface::getMeshBoundingBox() const {
    // Start values unlike BaseSurface::getBoundingBox's. Only the size is
    // used, and any box that is not degenerate gives the warp the same
    // picture, so they do no harm to a quad outside 0..10000.
    float minX = 10000.0f;
    float minY = 10000.0f;
    float maxX = 0.0f;
    float maxY = 0.0f;
    for (const glm::vec3& vertex : mesh.getVertices()) {
        if (vertex.x < minX) minX = vertex.x;
        if (vertex.y < minY) minY = vertex.y;
        if (vertex.x > maxX) maxX = vertex.x;
        if (vertex.y > maxY) maxY = vertex.y;
    }
    // Corners between x = -300 and x = -100 give a width of 300, not 200. The warp still meets the
    // corners because the matrix and the drawn copy use the same width.
    return ofRectangle(glm::vec3(minX, minY, 0.0f), glm::vec3(maxX, maxY, 0.0f));
}

Vec3 QuadSurface::getVertex(int i) const {
    // The check runs on the signed value, since a negative index cast to std::size_t would become
    // a huge one.
    if (i < 0 || i >= cornerCount) {
        ofLogNotice() << "Vertex with this index does not exist: " << i << std::endl;
        throw std::runtime_error("Vertex index out of bounds.");
    }
    return Vec3(mesh.getVertex(static_cast<std::size_t>(i)));
}

Vec2 QuadSurface::getTexCoord(int i) const {
    if (i < 0 || i >= cornerCount) throw std::runtime_error("Texture coordinate index out of bounds.");
    return Vec2(mesh.getTexCoord(static_cast<std::size_t>(i)));
}

} // namespace velmora
} // namespace ofx
