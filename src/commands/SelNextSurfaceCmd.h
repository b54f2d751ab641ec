#pragma once

#include "BaseUndoCmd.h"

namespace ofx {
namespace velmora {

class BaseSurface;
class SurfaceManager;

/// Selects the next surface of the active preset; undo restores the previous
/// surface and vertex selection.
///
/// Exec remembers the selected surface and vertex first; undo selects that
/// surface again (which drops the vertex selection, or deselects when nothing
/// was selected) and then that vertex (an index of -1 leaves none selected,
/// through the manager's out-of-range path). Main thread only.
class SelNextSurfaceCmd : public BaseUndoCmd {
public:
    /// Stores the manager (not owned).
    explicit SelNextSurfaceCmd(SurfaceManager* surfaceManager);

    /// Logs "exec", remembers the selection, then selects the next surface (after
    /// the top one, or with none selected, the bottom one).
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
