#pragma once

#include "BaseUndoCmd.h"

namespace ofx {
namespace velmora {

class BaseSurface;
class SurfaceManager;

/// Selects a given surface; undo restores the previous surface and vertex
/// selection.
///
/// Exec remembers the selected surface and vertex first; undo selects that surface
/// again (which drops the vertex selection, or deselects when nothing was selected)
/// and then that vertex (an index of -1 leaves none selected, through the manager's
/// out-of-range path). Logs no "exec" notice. Main thread only.
class SelSurfaceCmd : public BaseUndoCmd {
public:
    /// Stores the manager and the surface to select (neither owned).
    SelSurfaceCmd(SurfaceManager* surfaceManager, BaseSurface* surface);

    /// Remembers the selection, then selects the given surface (a surface the
    /// active preset does not hold deselects).
    void exec() override;
    /// Logs "undo", then selects the remembered surface and vertex.
    void undo() override;

private:
    SurfaceManager* surfaceManager;
    BaseSurface* surface;
    BaseSurface* previousSurface;
    int previousVertexIndex;
};

} // namespace velmora
} // namespace ofx
