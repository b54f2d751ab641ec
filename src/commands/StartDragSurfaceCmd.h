#pragma once

#include <vector>

#include "BaseUndoCmd.h"
#include "geometry/Vec3.h"

namespace ofx {
namespace velmora {

class BaseSurface;

/// Records where a surface is when its drag starts; undo moves it back there.
///
/// Issued on a press on a surface; the drag that follows moves the whole
/// surface without further commands, so one undo reverts the whole drag. Since
/// a drag moves every vertex by the same offset, undo moves the surface by the
/// difference of its first vertex only (vertices changed unevenly in between
/// are not restored one by one). Exec moves nothing. Main thread only.
class StartDragSurfaceCmd : public BaseUndoCmd {
public:
    /// Stores the surface (not owned).
    explicit StartDragSurfaceCmd(BaseSurface* surface);

    /// Logs "exec", remembers the vertices and clears the surface's moved flag.
    void exec() override;
    /// Logs "undo", then moves the surface by the remembered first vertex minus
    /// its current first vertex.
    void undo() override;

private:
    BaseSurface* surface;
    std::vector<Vec3> vertices;
};

} // namespace velmora
} // namespace ofx
