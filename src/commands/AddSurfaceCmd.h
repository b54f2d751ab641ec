#pragma once

#include "BaseUndoCmd.h"
#include "surfaces/SurfaceType.h"

namespace ofx {
namespace velmora {

class BaseSurface;
class SurfaceManager;

/// Adds a new surface of one kind on top of the active preset and selects it.
///
/// The surface comes from the surface factory with the placement a user gets in
/// the editor. Undo takes the very surface exec made out of the active preset,
/// wherever it lies by then (an undone removal puts a surface back on top,
/// above it), deletes it, then selects again what was selected before
/// (nothing, when nothing was).
/// Ownership: the new surface belongs to the active preset once added; when
/// there is no active preset to add it to, exec deletes it again at once.
/// Logs no "exec" notice. Main thread only; needs a GL context.
class AddSurfaceCmd : public BaseUndoCmd {
public:
    /// Stores the manager (not owned) and the kind to create.
    AddSurfaceCmd(SurfaceManager* surfaceManager, SurfaceType type);

    /// Remembers the selected surface, creates the surface, adds it on top of
    /// the active preset and selects it. Throws "Undefined surface type" from
    /// the factory for a kind it does not know, before anything changes.
    void exec() override;
    /// Logs "undo", takes the surface exec added out of the active preset and
    /// deletes it (`SurfaceManager::destroySurface`), clearing the selection,
    /// then selects the surface that was selected before.
    void undo() override;

private:
    SurfaceManager* surfaceManager;
    SurfaceType type;
    /// Selected before exec; null for none.
    BaseSurface* previousSelection;
    /// The surface exec made while it is in the active preset; null otherwise.
    BaseSurface* createdSurface;
};

} // namespace velmora
} // namespace ofx
