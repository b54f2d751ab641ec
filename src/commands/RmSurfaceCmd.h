#pragma once

#include "BaseUndoCmd.h"
#include "UnshownVideos.h"

namespace ofx {
namespace velmora {

class BaseSurface;
class SurfaceManager;

/// Takes one surface out of the active preset; undo puts it back in its place.
///
/// The surface manager removes the entry by moving the top surface into its
/// place; undo puts the removed surface back there and the former top surface
/// on top again, so the layer order is the one the removal found.
/// Ownership: while the surface is out of the preset this command alone refers
/// to it and owns it: deleting the command then deletes the surface (a removal
/// that is never undone frees it when the undo stack lets the command go).
/// Once undo has put it back, the preset holds it again and the command lets
/// it be. A video that only the removed surface showed is paused while the
/// surface is out, and resumed by undo. Logs no "exec" notice. Main thread only; deleting a surface needs a
/// GL context.
class RmSurfaceCmd : public BaseUndoCmd {
public:
    /// Stores the manager (not owned) and the index in the active preset.
    RmSurfaceCmd(SurfaceManager* surfaceManager, int surfaceIndex);
    /// Deletes the removed surface when it is still out of the preset.
    ~RmSurfaceCmd() override;

    /// Takes surface `surfaceIndex` out of the active preset (not deleted) and
    /// pauses its video when no surface left shows it.
    /// Throws the manager's errors ("No active preset.", "Surface index out of
    /// bounds.", "SurfaceStack index out of bounds") before anything changes.
    void exec() override;
    /// Logs "undo", puts the removed surface back at its index of the active
    /// preset (the surface that took its place back on top), resumes a video
    /// exec paused and selects it. Without a removed surface logs the error
    /// "No surface stored" and does nothing more.
    void undo() override;

private:
    SurfaceManager* surfaceManager;
    int surfaceIndex;
    /// The removed surface; null until exec.
    BaseSurface* removedSurface;
    /// True while `removedSurface` is out of every preset and so owned here.
    bool ownsSurface;
    UnshownVideos unshownVideos;
};

} // namespace velmora
} // namespace ofx
