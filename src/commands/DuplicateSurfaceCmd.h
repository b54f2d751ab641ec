#pragma once

#include "BaseUndoCmd.h"

namespace ofx {
namespace velmora {

class BaseSurface;
class SurfaceManager;

/// Adds a copy of a surface on top of the active preset, 10 pixels right and
/// 10 pixels down of the original, and selects the copy.
///
/// The copy has the original's kind, vertices, texture coordinates and source
/// (`BaseSurface::clone`), whose count the clone raised by one. Undo selects the
/// original, takes the copy out of the active preset, gives back the count the
/// copy took and deletes the copy (there is no redo).
/// Ownership: the copy belongs to the active preset while it is there; when
/// there was no active preset to add it to, the command owns it and deleting
/// the command deletes it. Main thread only; needs a GL context.
class DuplicateSurfaceCmd : public BaseUndoCmd {
public:
    /// Stores the surface to copy and the manager (neither owned).
    DuplicateSurfaceCmd(BaseSurface* surface, SurfaceManager* surfaceManager);
    /// Deletes the copy when it is out of the preset.
    ~DuplicateSurfaceCmd() override;

    /// Logs "exec", clones the surface, adds the copy on top, moves it by
    /// (10, 10, 0) and selects it.
    void exec() override;
    /// Logs "undo", selects the original, then takes the copy out of the
    /// active preset (the manager clears the selection if it was the copy),
    /// lowers its shared source's count by one and deletes it.
    void undo() override;

private:
    BaseSurface* surface;
    SurfaceManager* surfaceManager;
    /// The copy; null until exec.
    BaseSurface* copy;
    /// True while the copy is out of every preset and so owned here.
    bool ownsCopy;
};

} // namespace velmora
} // namespace ofx
