#pragma once

#include "BaseUndoCmd.h"
#include "geometry/Vec3.h"

namespace ofx {
namespace velmora {

class BaseSurface;

/// Records where a vertex is when its drag starts; undo puts it back there.
///
/// Issued on a press on a vertex joint; the drag that follows moves the vertex
/// without further commands, so one undo reverts the whole drag. Exec itself
/// moves nothing. Both notices use the module "MvSurfaceVertCommand". Main
/// thread only.
class MvSurfaceVertCmd : public BaseUndoCmd {
public:
    /// Stores the vertex index and the surface (not owned).
    MvSurfaceVertCmd(int vertexIndex, BaseSurface* surface);

    /// Logs "exec" and remembers the vertex's position. An index the surface
    /// does not have remembers nothing.
    void exec() override;
    /// Logs "undo" and sets the vertex to the remembered position (nothing
    /// when exec remembered nothing).
    void undo() override;
    /// Drops the surface when it is `surface`; undo then does nothing.
    void letGoOf(const BaseSurface* surface) override;

private:
    int vertexIndex;
    BaseSurface* surface;
    Vec3 position;
    /// Whether exec found the vertex.
    bool hasPosition;
};

} // namespace velmora
} // namespace ofx
