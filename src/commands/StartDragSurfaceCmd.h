#pragma once

#include <vector>

#include "BaseUndoCmd.h"
#include "geometry/Vec3.h"

namespace ofx {
namespace velmora {

class BaseSurface;

/// Records where a surface is when its drag starts; undo puts it back there.
///
/// Issued on a press on a surface; the drag that follows moves the whole
/// surface without further commands, so one undo reverts the whole drag.
/// Undo gives every vertex back the value it had at exec, to the bit, rather
/// than moving the surface by a difference (which, far from the origin, lands
/// a rounding step off). Exec moves nothing. Main thread only.
class StartDragSurfaceCmd : public BaseUndoCmd {
public:
    /// Stores the surface (not owned).
    explicit StartDragSurfaceCmd(BaseSurface* surface);
    /// Logs "exec", remembers the vertices and the moved flag, then clears the flag.
    void exec() override;
    /// Logs "undo", then gives the surface the remembered vertices and moved
    /// flag (nothing when the surface was deleted since).
    void undo() override;
    /// Drops the surface when it is `surface`; undo then does nothing.
    void letGoOf(const BaseSurface* surface) override;

private:
    BaseSurface* surface;
    std::vector<Vec3> vertices;
    bool movedBefore;
};

} // namespace velmora
} // namespace ofx
