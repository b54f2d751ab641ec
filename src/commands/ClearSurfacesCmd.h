#pragma once

#include <vector>

#include "BaseUndoCmd.h"
#include "UnshownVideos.h"

namespace ofx {
namespace velmora {

class BaseSurface;
class SurfaceManager;

/// Empties the active preset; undo brings every surface back in its order.
///
/// Unlike the other commands it captures at construction: the selected surface
/// and a copy of the active preset's list of surfaces. Create it and hand it to
/// `CmdManager::exec` at once, so that exec clears exactly the list captured.
/// Ownership: exec takes the surfaces out without deleting them; while they are
/// out the command owns them and deleting the command deletes them (a clear
/// that is never undone frees its surfaces when the undo stack lets the command
/// go). Undo gives them back to the active preset. Videos that only the
/// cleared surfaces showed are paused while they are out, and resumed by undo.
/// Logs no "exec" notice. Main
/// thread only; deleting surfaces needs a GL context.
class ClearSurfacesCmd : public BaseUndoCmd {
public:
    /// Stores the manager (not owned) and captures its selected surface and
    /// the active preset's surfaces (none without an active preset).
    explicit ClearSurfacesCmd(SurfaceManager* surfaceManager);
    /// Deletes the captured surfaces when they are still out of the preset.
    ~ClearSurfacesCmd() override;

    /// Deselects, then clears the active preset (no surface is deleted).
    void exec() override;
    /// Logs "undo", appends the captured surfaces in their order to the active
    /// preset, then selects the surface captured as selected.
    void undo() override;

private:
    SurfaceManager* surfaceManager;
    BaseSurface* selectedSurface;
    /// The active preset's surfaces at construction, bottom first.
    std::vector<BaseSurface*> surfaces;
    /// True while `surfaces` are out of every preset and so owned here.
    bool ownsSurfaces;
    UnshownVideos unshownVideos;
};

} // namespace velmora
} // namespace ofx
