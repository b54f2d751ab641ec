#pragma once

#include <vector>

#include "BaseUndoCmd.h"
#include "geometry/Vec2.h"
#include "geometry/Vec3.h"

namespace ofx {
namespace velmora {

class GridWarpSurface;

/// Adds one column of cells to a grid warp surface; undo brings the old grid back.
///
/// The surface lays a regular grid out afresh for the new size, so any warp is
/// dropped; undo first returns to the old size, so that the counts match, and
/// then restores the remembered vertices and texture coordinates. There is no
/// upper limit. Logs no "exec" notice. Main thread only.
class AddGridColCmd : public BaseUndoCmd {
public:
    /// Stores the grid (not owned).
    explicit AddGridColCmd(GridWarpSurface* surface);

    /// Remembers the vertices and texture coordinates, then sets one column more.
    void exec() override;
    /// Logs "undo", sets one column less, then the remembered vertices and
    /// texture coordinates.
    void undo() override;

private:
    GridWarpSurface* surface;
    std::vector<Vec3> vertices;
    std::vector<Vec2> texCoords;
};

} // namespace velmora
} // namespace ofx
