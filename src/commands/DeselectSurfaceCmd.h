#pragma once

#include "BaseUndoCmd.h"

namespace ofx {
namespace velmora {

class BaseSurface;
class SurfaceManager;

/// Deselects the surface; undo restores the previous surface and vertex selection.
///
/// Exec remembers the selected surface and vertex first; undo selects that
/// surface again (which drops the vertex selection, or deselects when nothing
/// was selected) and then that vertex (an index of -1 leaves none selected,
/// through the manager's out-of-range path). Main thread only.
class DeselectSurfaceCmd : public BaseUndoCmd {
public:
    /// Stores the manager (not owned).
    explicit DeselectSurfaceCmd(SurfaceManager* surfaceManager);

    /// Logs "exec", remembers the selection, then deselects the surface and vertex.
    void exec() override;
    /// Logs "undo", then selects the remembered surface and vertex.
    void undo() override;

private:
    SurfaceManager* surfaceManager;
    BaseSurface* previousSurface;
    int previousVertexIndex;
};

} // namespace velmora
} // namespace ofx
