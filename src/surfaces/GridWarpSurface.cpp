/*
 * Keeps a grid of cells in the inherited mesh and draws the source texture through it, so that
 * moving single points bends the picture. The mesh is built from the two cell counts, in the
 * constructor and again whenever a count is set, which puts the even default grid back in place of
 * moved points. Points are stored row by row, one more to a row than there are columns. Hit
 * testing, the outlines and the triangles compute their indices from that layout, so they have to
 * change together.
 */
#include "GridWarpSurface.h"

#include <memory>
#include <stdexcept>

#include "ofAppRunner.h"
#include "ofLog.h"
#include "ofPolyline.h"

#include "SurfaceType.h"

namespace ofx {
namespace velmora {

namespace {

// Pixels left free on each side of the window by the default grid: in a window 1024 wide its
// points run from x = 100 to x = 924.
constexpr float gridMargin = 100.0f;

// A count of 0 would make the cell size infinite and a negative one would
// leave the corner indices pointing outside the mesh; the grid stays usable
// at one cell instead.
int atLeastOne(int count, const char* module, const char* what) {
    if (count >= 1) return count;
    ofLogWarning(module) << "A grid needs at least 1 " << what << ", got " << count << "; using 1.";
    return 1;
}

} // namespace

// The counts must be set before the build, which reads them; 2 by 2 cells give 9 points.
GridWarpSurface::GridWarpSurface() : gridCols(2), gridRows(2) { createGridMesh(); }

GridWarpSurface::~GridWarpSurface() = default;

// Does nothing, as the constructor has already built the grid; calling it leaves moved points
// where they are.
void GridWarpSurface::setup() {}

void GridWarpSurface::draw() { drawTexturedMesh(); }

// An index out of range throws before the mesh is touched. The notification comes after the write,
// when the mesh already holds the new position.
void GridWarpSurface::setVertex(int index, const Vec3& p) {
    if (index < 0 || index >= static_cast<int>(mesh.getNumVertices())) {
        throw std::runtime_error("Vertex with provided index does not exist");
    }
    mesh.setVertex(static_cast<std::size_t>(index), p.toOf());
    notifyVertexChanged(index);
}

void GridWarpSurface::setVertices(const std::vector<Vec3>& vertices) { setMeshVertices(vertices); }

void GridWarpSurface::setTexCoord(int index, const Vec2& t) {
    // The range is that of the vertices; the texture coordinates are as many.
    if (index < 0 || index >= static_cast<int>(mesh.getNumVertices())) {
        throw std::runtime_error("Texture coordinate with provided index does not exist");
    }
    // Unlike setVertex, this sends no notification.
    mesh.setTexCoord(static_cast<std::size_t>(index), t.toOf());
}

void GridWarpSurface::setTexCoords(const std::vector<Vec2>& texCoords) { setMeshTexCoords(texCoords); }

void GridWarpSurface::moveBy(const Vec3& d) { moveMeshBy(d); }

// Does nothing: the grid keeps its points.
void GridWarpSurface::fullScreen() {}

int GridWarpSurface::getType() const { return SurfaceType::GridWarp; }

// Tests the cells one by one against the current points, ignoring z, and stops at the first that
// contains p.
bool GridWarpSurface::hitTest(const Vec2& p) const {
    const int v = rowLength();
    // One polyline reused for every cell: its four points are overwritten.
    ofPolyline cell;
    for (int k = 0; k < 4; ++k) cell.addVertex(0.0f, 0.0f, 0.0f);
    cell.close();
    for (int j = 0; j < gridRows; ++j) {
        for (int i = 0; i < gridCols; ++i) {
            const int a = j * v + i;
            const int b = a + 1;
            const int c = (j + 1) * v + i + 1;
            const int d = (j + 1) * v + i;
            // The corners go round the cell; swapping c and d would make the outline cross itself.
            // With 2 columns, the cell at i = 1, j = 1 has corners 4, 5, 8, 7.
            const int corners[4] = {a, b, c, d};
            for (int k = 0; k < 4; ++k) {
                const glm::vec3 vertex = mesh.getVertex(static_cast<std::size_t>(corners[k]));
                cell[static_cast<std::size_t>(k)] = glm::vec3(vertex.x, vertex.y, 0.0f);
            }
            if (cell.inside(p.x, p.y)) return true;
        }
    }
    return false;
}

ofPolyline GridWarpSurface::getHitArea() const { return filledHitArea(); }

// Walks the border once, each side starting or stopping short of corners already added, so no
// point appears twice. A 2 by 2 grid gives 0, 1, 2, 5, 8, 7, 6, 3; the inner point 4 is left out.
void GridWarpSurface::fillHitArea(ofPolyline& outline) const {
    const int v = rowLength();
    outline.clear();
    outline.reserve(static_cast<std::size_t>(2 * (gridCols + gridRows)));
    for (int i = 0; i <= gridCols; ++i) addVertexToOutline(i, outline);                     // top, left to right
    for (int j = 1; j <= gridRows; ++j) addVertexToOutline(j * v + gridCols, outline);      // right, downwards
    for (int i = gridCols - 1; i >= 0; --i) addVertexToOutline(gridRows * v + i, outline);  // bottom, right to left
    for (int j = gridRows - 1; j >= 1; --j) addVertexToOutline(j * v, outline);             // left, upwards
    outline.close();
}

ofPolyline GridWarpSurface::getTextureHitArea() const { return filledTextureHitArea(); }

void GridWarpSurface::fillTextureHitArea(ofPolyline& outline) const {
    const int v = rowLength();
    // Only the four corner points are passed, in the order top left, top right, bottom right,
    // bottom left: 0, 2, 8, 6 for a 2 by 2 grid.
    fillTexCoordOutline({0, gridCols, gridRows * v + gridCols, gridRows * v}, outline);
}

std::vector<Vec3> GridWarpSurface::getVertices() const { return meshVertices(); }

std::vector<Vec2> GridWarpSurface::getTexCoords() const { return meshTexCoords(); }

BaseSurface* GridWarpSurface::clone() const {
    // Held by a smart pointer until the end, so that an exception on the way frees the copy;
    // release then hands it to the caller.
    std::unique_ptr<GridWarpSurface> copy(new GridWarpSurface());
    // Each setter rebuilds the copy's grid, so its counts match before the
    // geometry is copied over.
    copy->setGridCols(gridCols);
    copy->setGridRows(gridRows);
    copyGeometryTo(*copy);
    shareSourceWithClone(*copy);
    return copy.release();
}

int GridWarpSurface::getGridCols() const { return gridCols; }

int GridWarpSurface::getGridRows() const { return gridRows; }

// The grid is rebuilt even when the count stays the same, so moved points and changed texture
// coordinates are lost.
void GridWarpSurface::setGridCols(int cols) {
    gridCols = atLeastOne(cols, "GridWarpSurface::setGridCols", "column");
    createGridMesh();
}

void GridWarpSurface::setGridRows(int rows) {
    gridRows = atLeastOne(rows, "GridWarpSurface::setGridRows", "row");
    createGridMesh();
}

// Replaces the whole mesh, sized from the current window. At 1024 by 768 with 2 by 2 cells, a cell
// is 412 by 284, which puts the points at x = 100, 512, 924 and y = 100, 384, 668.
void GridWarpSurface::createGridMesh() {
    mesh.clear();

    const float w = static_cast<float>(ofGetWidth());
    const float h = static_cast<float>(ofGetHeight());
    const float gridWidth = w - (gridMargin + gridMargin);
    const float gridHeight = h - (gridMargin + gridMargin);
    const float cols = static_cast<float>(gridCols);
    const float rows = static_cast<float>(gridRows);
    const float cellWidth = gridWidth / cols;
    const float cellHeight = gridHeight / rows;
    const int v = rowLength();

    const std::size_t points = static_cast<std::size_t>(v) * static_cast<std::size_t>(gridRows + 1);
    mesh.getVertices().reserve(points);
    mesh.getTexCoords().reserve(points);
    mesh.getIndices().reserve(static_cast<std::size_t>(6) * static_cast<std::size_t>(gridCols) *
                              static_cast<std::size_t>(gridRows));

    for (int j = 0; j <= gridRows; ++j) {
        for (int i = 0; i <= gridCols; ++i) {
            mesh.addVertex(glm::vec3(static_cast<float>(i) * cellWidth + gridMargin,
                                     static_cast<float>(j) * cellHeight + gridMargin, 0.0f));
        }
    }

    for (int j = 0; j < gridRows; ++j) {
        for (int i = 0; i < gridCols; ++i) {
            const ofIndexType a = static_cast<ofIndexType>(j * v + i);
            const ofIndexType b = a + 1;
            const ofIndexType c = static_cast<ofIndexType>((j + 1) * v + i + 1);
            const ofIndexType d = static_cast<ofIndexType>((j + 1) * v + i);
            // Both triangles share the diagonal from a to c; the first cell of a 2 by 2 grid gives
            // 0, 1, 4 and 0, 4, 3.
            mesh.addTriangle(a, b, c);
            mesh.addTriangle(a, c, d);
        }
    }

    // Runs in the same row order as the vertices, so that one index names a point and its texture
    // coordinate.
    for (int j = 0; j <= gridRows; ++j) {
        // Row 0 and column 0 are exactly 0, without a division.
        const float tv = (j == 0) ? 0.0f : static_cast<float>(j) / rows;
        for (int i = 0; i <= gridCols; ++i) {
            const float tu = (i == 0) ? 0.0f : static_cast<float>(i) / cols;
            mesh.addTexCoord(glm::vec2(tu, tv));
        }
    }

    // Sent last, once vertices, triangles and texture coordinates fit together again.
    notifyVerticesChanged();
}

int GridWarpSurface::rowLength() const { return gridCols + 1; }

} // namespace velmora
} // namespace ofx
