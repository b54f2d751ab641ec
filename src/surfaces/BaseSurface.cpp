#include "BaseSurface.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <ostream>
#include <stdexcept>

#include "ofGLUtils.h"
#include "ofLog.h"
#include "ofPixels.h"
#include "ofPolyline.h"

#include "sources/BaseSource.h"

namespace ofx {
namespace velmora {

namespace {

constexpr int checkerboardSize = 500;
constexpr int checkerSquare = 10;

// Below this magnitude a scale could not be divided out again with any
// precision left (and 0 not at all).
constexpr float smallestScale = 0.001f;

} // namespace

// The mesh stays empty here because a virtual setup() called from this constructor would not reach
// the derived kind.
BaseSurface::BaseSurface() : source(nullptr), moved(false), scale(1.0f) { createDefaultTexture(); }

BaseSurface::~BaseSurface() {
    // The default source points at defaultTexture: it goes first.
    defaultSource.reset();
    defaultTexture.clear();
    checkerboard.reset();
}

namespace {

/// The checkerboard's pixels, painted once.
ofTexture paintCheckerboard() {
    ofPixels pixels;
    pixels.allocate(checkerboardSize, checkerboardSize, 1);
    pixels.set(255);
    const int squares = checkerboardSize / checkerSquare;
    for (int row = 0; row < squares; ++row) {
        for (int column = 0; column < squares; ++column) {
            // White where row and column are both even or both odd.
            if (row % 2 == column % 2) continue;
            for (int j = 0; j < checkerSquare; ++j) {
                unsigned char* line = &pixels[pixels.getPixelIndex(column * checkerSquare, row * checkerSquare + j)];
                std::fill(line, line + checkerSquare, static_cast<unsigned char>(0));
            }
        }
    }
    ofTexture texture;
    texture.loadData(pixels);
    return texture;
}

} // namespace

std::weak_ptr<const ofTexture>& BaseSurface::checkerboardInUse() {
    // Held by the surfaces alive (and by holdCheckerboard's handles): the GL
    // texture goes with the last of them, so none outlives the window's
    // context when all surfaces are gone.
    static std::weak_ptr<const ofTexture> shared;
    return shared;
}

std::shared_ptr<const void> BaseSurface::holdCheckerboard() { return checkerboardInUse().lock(); }

std::shared_ptr<const ofTexture> BaseSurface::sharedCheckerboard() {
    std::weak_ptr<const ofTexture>& shared = checkerboardInUse();
    std::shared_ptr<const ofTexture> checkerboard = shared.lock();
    if (!checkerboard || !checkerboard->isAllocated()) {
        checkerboard = std::make_shared<const ofTexture>(paintCheckerboard());
        shared = checkerboard;
    }
    return checkerboard;
}

void BaseSurface::createDefaultTexture() {
    // Every surface has a texture object of its own (code may put another
    // GL name into a texture's data for one draw), all naming one GL texture.
    checkerboard = sharedCheckerboard();
    defaultTexture = *checkerboard;
    defaultSource.reset(new BaseSource(&defaultTexture));
    source = defaultSource.get();
}

void BaseSurface::drawTexture(const Vec3& position) {
    ofTexture* texture = source ? source->getTexture() : nullptr;
    if (texture == nullptr) {
        ofLogWarning("BaseSurface") << "Source texture empty. Not drawing.";
        return;
    }
    const float w = texture->getWidth();
    const float h = texture->getHeight();
    const glm::vec3 corner = position.toOf();

    // Kept between calls: the texture mapping mode draws it every frame.
    ofMesh& preview = previewMesh;
    preview.clear();
    preview.addVertex(corner);
    preview.addVertex(corner + glm::vec3(w, 0.0f, 0.0f));
    preview.addVertex(corner + glm::vec3(w, h, 0.0f));
    preview.addVertex(corner + glm::vec3(0.0f, h, 0.0f));
    preview.addTriangle(0, 2, 3);
    preview.addTriangle(0, 1, 2);
    preview.addTexCoord(glm::vec2(0.0f, 0.0f));
    preview.addTexCoord(glm::vec2(1.0f, 0.0f));
    preview.addTexCoord(glm::vec2(1.0f, 1.0f));
    preview.addTexCoord(glm::vec2(0.0f, 1.0f));

    texture->bind(0);
    preview.draw();
    texture->unbind(0);
}

void BaseSurface::setSource(BaseSource* newSource) {
    assert(newSource != nullptr && "a surface always has a source: assign getDefaultSource() to clear it");
    source = newSource;
}

BaseSource* BaseSurface::getSource() const { return source; }

BaseSource* BaseSurface::getDefaultSource() const { return defaultSource.get(); }

void BaseSurface::setMoved(bool isMoved) { moved = isMoved; }

bool BaseSurface::getMoved() const { return moved; }

void BaseSurface::scaleTo(float newScale) {
    // Negative scales of sufficient size pass: they mirror the vertices through the centre.
    if (!std::isfinite(newScale) || std::fabs(newScale) < smallestScale) return;

    const ofRectangle& box = getBoundingBox();
    const Vec3 centre(box.x + box.width / 2.0f, box.y + box.height / 2.0f, 0.0f);
    for (glm::vec3& vertex : mesh.getVertices()) {
        // Divide out the old scale first, so that scaling back restores the
        // vertices up to float precision.
        Vec3 d = Vec3(vertex) - centre;
        // A vertex 40 pixels from the centre at scale 2, taken to scale 3, goes to 40 / 2 = 20 and
        // then 20 * 3 = 60.
        d = d / scale;
        d *= newScale;
        vertex = (centre + d).toOf();
    }
    // Other edits leave this value alone, so vertices replaced at scale 2 count as already
    // doubled, and a later scaleTo(1) halves them.
    scale = newScale;
    notifyVerticesChanged();
}

float BaseSurface::getScale() const { return scale; }

ofMesh& BaseSurface::getMesh() { return mesh; }

const ofMesh& BaseSurface::getMesh() const { return mesh; }

ofRectangle& BaseSurface::getBoundingBox() {
    // The start values and strict comparisons are kept as they are so that the
    // box is reproducible to the bit; for any surface with vertices the result
    // is the usual least-x/least-y box.
    boundingBox.x = 999999.0f;
    boundingBox.y = 999999.0f;
    for (const glm::vec3& vertex : mesh.getVertices()) {
        if (vertex.x < boundingBox.x) boundingBox.x = vertex.x;
        if (vertex.y < boundingBox.y) boundingBox.y = vertex.y;
    }
    // The extent starts far below zero so that the first vertex replaces it. With x values 100,
    // 400 and 250 the least is 100, and the width goes to 0, then 300, and stays there. An empty
    // mesh keeps the start values.
    boundingBox.width = -999999.0f;
    boundingBox.height = -999999.0f;
    for (const glm::vec3& vertex : mesh.getVertices()) {
        if (vertex.x > boundingBox.x + boundingBox.width) boundingBox.width = vertex.x - boundingBox.x;
        if (vertex.y > boundingBox.y + boundingBox.height) boundingBox.height = vertex.y - boundingBox.y;
    }
    return boundingBox;
}

bool BaseSurface::hasDrawableTexture() const { return shownTexture() != nullptr; }

ofTexture* BaseSurface::shownTexture() const {
    if (source == nullptr) return nullptr;
    ofTexture* texture = source->getTexture();
    if (texture != nullptr && texture->isAllocated()) return texture;
    // A picture the machine refused still marks its place, and the surface
    // can still be found and moved.
    if (source->isLoadable()) return defaultSource->getTexture();
    return nullptr;
}

void BaseSurface::drawTexturedMesh() {
    if (!hasDrawableTexture()) return;
    ofTexture* texture = shownTexture();
    // Textures address pixels by default; the mesh's coordinates are 0..1.
    const bool wasNormalized = ofGetUsingNormalizedTexCoords();
    ofEnableNormalizedTexCoords();
    texture->bind(0);
    mesh.draw();
    texture->unbind(0);
    if (!wasNormalized) ofDisableNormalizedTexCoords();
}

void BaseSurface::setMeshVertex(int index, const Vec3& p) {
    // The count is cast to int so that a negative index compares as negative. With four vertices,
    // 0 to 3 pass, while -1 and 4 are logged.
    if (index < 0 || index >= static_cast<int>(mesh.getNumVertices())) {
        ofLogNotice() << "Vertex with this index does not exist: " << index << std::endl;
        return;
    }
    mesh.setVertex(static_cast<std::size_t>(index), p.toOf());
    notifyVertexChanged(index);
}

void BaseSurface::setMeshVertices(const std::vector<Vec3>& vertices) {
    if (vertices.size() != mesh.getNumVertices()) throw std::runtime_error("Wrong number of vertices");
    for (std::size_t i = 0; i < vertices.size(); ++i) mesh.setVertex(i, vertices[i].toOf());
    // One event after the loop, so no listener sees a half-replaced mesh.
    notifyVerticesChanged();
}

void BaseSurface::setMeshTexCoord(int index, const Vec2& t) {
    if (index < 0 || index >= static_cast<int>(mesh.getNumTexCoords())) {
        ofLogNotice() << "Texture coordinate with this index does not exist: " << index << std::endl;
        return;
    }
    mesh.setTexCoord(static_cast<std::size_t>(index), t.toOf());
}

void BaseSurface::setMeshTexCoords(const std::vector<Vec2>& texCoords) {
    if (texCoords.size() != mesh.getNumTexCoords()) throw std::runtime_error("Wrong number of texture coordinates");
    for (std::size_t i = 0; i < texCoords.size(); ++i) mesh.setTexCoord(i, texCoords[i].toOf());
}

void BaseSurface::moveMeshBy(const Vec3& d) {
    const glm::vec3 offset = d.toOf();
    for (glm::vec3& vertex : mesh.getVertices()) vertex += offset;
    // Set before the notification so that a listener asking getMoved() already gets true.
    setMoved(true);
    notifyVerticesChanged();
}

void BaseSurface::notifyVerticesChanged() {
    // The event receives a converted local vector, so a listener writing to its argument does not
    // reach the mesh.
    std::vector<Vec3> vertices = Vec3::fromOf(mesh.getVertices());
    ofNotifyEvent(verticesChangedEvent, vertices, this);
}

void BaseSurface::notifyVertexChanged(int index) { ofNotifyEvent(vertexChangedEvent, index, this); }

std::vector<Vec3> BaseSurface::meshVertices() const { return Vec3::fromOf(mesh.getVertices()); }

std::vector<Vec2> BaseSurface::meshTexCoords() const { return Vec2::fromOf(mesh.getTexCoords()); }

// getHitArea() is virtual, so the kind's own outline decides, rebuilt from the current geometry if
// the kind uses vertexOutline.
bool BaseSurface::hitTestHitArea(const Vec2& p) const { return getHitArea().inside(p.x, p.y); }

void BaseSurface::fillHitArea(ofPolyline& outline) const { outline = getHitArea(); }

void BaseSurface::fillTextureHitArea(ofPolyline& outline) const { outline = getTextureHitArea(); }

ofPolyline BaseSurface::filledHitArea() const {
    ofPolyline outline;
    fillHitArea(outline);
    return outline;
}

ofPolyline BaseSurface::filledTextureHitArea() const {
    ofPolyline outline;
    fillTextureHitArea(outline);
    return outline;
}

void BaseSurface::fillVertexOutline(std::initializer_list<int> indices, ofPolyline& outline) const {
    // Outlines are asked for every frame by the editor's highlights: clearing
    // keeps the storage, so a kept outline is refilled without allocating.
    outline.clear();
    outline.reserve(indices.size());
    for (int index : indices) addVertexToOutline(index, outline);
    outline.close();
}

void BaseSurface::addVertexToOutline(int index, ofPolyline& outline) const {
    const glm::vec3 vertex = mesh.getVertex(static_cast<std::size_t>(index));
    outline.addVertex(vertex.x, vertex.y, 0.0f);
}

void BaseSurface::fillTexCoordOutline(std::initializer_list<int> indices, ofPolyline& outline) const {
    outline.clear();
    outline.reserve(indices.size());
    // A source without an allocated texture (a generated source not set up
    // yet) has no size to measure the coordinates in: nothing is inside.
    if (!hasDrawableTexture()) return;
    const ofTexture* texture = shownTexture();
    const glm::vec2 size(texture->getWidth(), texture->getHeight());
    for (int index : indices) {
        const glm::vec2 t = mesh.getTexCoord(static_cast<std::size_t>(index)) * size;
        outline.addVertex(t.x, t.y, 0.0f);
    }
    outline.close();
}

void BaseSurface::copyGeometryTo(BaseSurface& copy) const {
    // Runs the copy's own overrides. Where those use the shared setters, the copy's mesh must
    // already have matching counts, or they throw.
    copy.setVertices(getVertices());
    copy.setTexCoords(getTexCoords());
}

void BaseSurface::shareSourceWithClone(BaseSurface& copy) const {
    // Our default source lives inside this surface; sharing it would leave the
    // copy pointing into freed memory once this surface is deleted.
    if (source == defaultSource.get()) return;
    // The count belongs to the source, not to this surface, so it can be raised from a const
    // method.
    source->referenceCount += 1;
    copy.setSource(source);
}

} // namespace velmora
} // namespace ofx
