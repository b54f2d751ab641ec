#pragma once

#include "BaseUndoCmd.h"

namespace ofx {
namespace velmora {

class BaseSurface;
class SurfaceManager;

/// Selects the previous surface of the active preset; undo restores the previous
/// surface and vertex selection.
///
/// Exec remembers the selected surface and vertex first; undo selects that surface
/// again (which drops the vertex selection, or deselects when nothing was selected)
/// and then that vertex (an index of -1 leaves none selected, through the manager's
/// out-of-range path). Logs no "exec" notice. Main thread only.
class SelPrevSurfaceCmd : public BaseUndoCmd {
public:
    /// Stores the manager (not owned).
    explicit SelPrevSurfaceCmd(SurfaceManager* surfaceManager);

    /// Remembers the selection, then selects the previous surface (before the
    /// bottom one, or with none selected, the top one).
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
