#pragma once

#include <vector>

#include "BaseUndoCmd.h"
#include "geometry/Vec2.h"
#include "geometry/Vec3.h"

namespace ofx {
namespace velmora {

class GridWarpSurface;

/// Removes one row of cells from a grid warp surface; undo brings the old
/// grid back.
///
/// A grid of one row is left as it is (and its undo only logs). Otherwise the
/// surface lays a regular grid out afresh for the smaller size, dropping any
/// warp; undo returns to the old size and then restores the remembered vertices
/// and texture coordinates. Logs no "exec" notice. Main thread only.
class RmGridRowCmd : public BaseUndoCmd {
public:
    /// Stores the grid (not owned).
    explicit RmGridRowCmd(GridWarpSurface* surface);

    /// With more than one row: remembers the vertices and texture
    /// coordinates, then sets one row less. Otherwise changes nothing.
    void exec() override;
    /// Logs "undo"; unless exec changed nothing, sets one row more, then the
    /// remembered vertices and texture coordinates.
    void undo() override;

private:
    GridWarpSurface* surface;
    std::vector<Vec3> vertices;
    std::vector<Vec2> texCoords;
    /// Set by an exec that found only one row.
    bool nothingRemoved;
};

} // namespace velmora
} // namespace ofx
