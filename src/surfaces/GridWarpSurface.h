#pragma once

#include <vector>

#include "BaseSurface.h"

namespace ofx {
namespace velmora {

/// A rectangle cut into a regular grid of cells whose every grid point can be
/// moved, to bend the picture onto curved or uneven screens.
///
/// With C columns and R rows of cells and the row length V = C + 1 the grid
/// has (C + 1) x (R + 1) vertices in row-major order: grid point (column i,
/// row j) is vertex j x V + i, row 0 at the top, column 0 at the left. Vertex k
/// pairs with texture coordinate k. Each cell is two index triangles, (upper
/// left, upper right, lower right) then (upper left, lower right, lower left),
/// cells in row-major order. The counts change only through the setters, which
/// lay the whole grid out afresh; `setVertices` and `setTexCoords` must match
/// the current counts. Unlike the other kinds, a bad index throws.
///
/// Main thread only; construction, drawing and `clone` need a GL context.
class GridWarpSurface : public BaseSurface {
public:
    /// A 2 x 2 grid in the default layout for the current window size, showing
    /// the default checkerboard. Notifies `verticesChangedEvent` once (there
    /// can be no listener yet).
    GridWarpSurface();
    ~GridWarpSurface() override;

    /// Does nothing: the constructor and the setters lay the grid out with
    /// `createGridMesh`.
    void setup() override;
    /// Shared draw (nothing without an allocated source texture).
    void draw() override;
    /// Stores vertex `index` and notifies `vertexChangedEvent` with it. Throws
    /// std::runtime_error "Vertex with provided index does not exist" for an
    /// index outside 0 to vertex count - 1, changing and notifying nothing.
    void setVertex(int index, const Vec3& p) override;
    /// Shared behaviour: exactly (C + 1) x (R + 1) vertices, else "Wrong number
    /// of vertices" is thrown before anything changes.
    void setVertices(const std::vector<Vec3>& vertices) override;
    /// Stores texture coordinate `index`; no event. Throws std::runtime_error
    /// "Texture coordinate with provided index does not exist" for an index
    /// outside 0 to count - 1, changing nothing.
    void setTexCoord(int index, const Vec2& t) override;
    /// Shared behaviour: exactly (C + 1) x (R + 1) texture coordinates, else
    /// "Wrong number of texture coordinates" is thrown before anything changes.
    void setTexCoords(const std::vector<Vec2>& texCoords) override;
    /// Shared behaviour: every grid point moves.
    void moveBy(const Vec3& d) override;
    /// Does nothing: no change, no event, the moved flag untouched.
    void fullScreen() override;
    /// `SurfaceType::GridWarp` (2).
    int getType() const override;
    /// Whether `p` lies in at least one cell (each cell's outline upper left,
    /// upper right, lower right, lower left), so folded or overlapping cells
    /// still count where any of them covers the point.
    bool hitTest(const Vec2& p) const override;
    /// Closed outline of the border vertices, clockwise on screen from the
    /// upper left corner: the top row left to right, the right column down,
    /// the bottom row right to left, the left column up.
    ofPolyline getHitArea() const override;
    /// Closed outline of the four corner texture coordinates only (upper left,
    /// upper right, lower right, lower left) in source-texture pixels; empty
    /// without an allocated source texture.
    ofPolyline getTextureHitArea() const override;
    /// All vertices in row-major order.
    std::vector<Vec3> getVertices() const override;
    /// All texture coordinates in row-major order.
    std::vector<Vec2> getTexCoords() const override;
    /// A new grid of the same size with the same vertices, texture coordinates
    /// and source (see BaseSurface::clone); owned by the caller.
    BaseSurface* clone() const override;
    /// `getHitArea()`'s outline, refilling `outline` without allocating once
    /// it has held as many vertices.
    void fillHitArea(ofPolyline& outline) const override;
    /// `getTextureHitArea()`'s outline, refilling `outline` as `fillHitArea`
    /// does.
    void fillTextureHitArea(ofPolyline& outline) const override;

    /// Number of cell columns (C), 2 at construction.
    int getGridCols() const;
    /// Number of cell rows (R), 2 at construction.
    int getGridRows() const;
    /// Sets the number of cell columns and lays the grid out afresh
    /// (`createGridMesh`): every vertex and texture-coordinate edit is
    /// discarded and `verticesChangedEvent` is notified once. A count below 1
    /// (an old project file without grid size asks for 0) logs a warning under
    /// "GridWarpSurface::setGridCols" and is taken as 1.
    void setGridCols(int cols);
    /// As `setGridCols`, for the rows (warning under
    /// "GridWarpSurface::setGridRows").
    void setGridRows(int rows);
    /// Lays out the default grid for the current counts and window size w x h:
    /// the cells share the window less a margin of 100 pixels on every side,
    /// grid point (i, j) at (i x (w - 200) / C + 100, j x (h - 200) / R + 100)
    /// with texture coordinate (i / C, j / R), so the whole source is shown.
    /// Notifies `verticesChangedEvent` once.
    void createGridMesh();

private:
    /// Number of vertices in a row (C + 1).
    int rowLength() const;

    int gridCols;
    int gridRows;
};

} // namespace velmora
} // namespace ofx
