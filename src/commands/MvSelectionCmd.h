#pragma once

#include <vector>

#include "BaseUndoCmd.h"
#include "geometry/Vec3.h"

namespace ofx {
namespace velmora {

class BaseSurface;
class SurfaceManager;

/// Moves the selection by an offset; undo moves back exactly what exec moved.
///
/// What moves is decided by the manager's selection at exec: the selected
/// vertex, else the selected surface, else every surface of the active
/// preset. Exec captures that target (the surface and vertex index, the
/// surface, or the list of surfaces) and its vertices, so undo puts the same
/// thing back on exactly those values, a vertex with the event the manager's
/// `moveSelectionBy` sends, whatever is selected by then (an undone add or erase reselects a
/// surface without its vertex). Main thread only.
class MvSelectionCmd : public BaseUndoCmd {
public:
    /// Stores the manager (not owned) and the offset in window pixels.
    MvSelectionCmd(SurfaceManager* surfaceManager, const Vec3& offset);

    /// Logs "exec", captures what the selection names, then moves the
    /// selection by the offset.
    void exec() override;
    /// Logs "undo", then moves the captured target by the negated offset.
    void undo() override;
    /// Drops `surface` from what moved; undo then leaves it out.
    void letGoOf(const BaseSurface* surface) override;

private:
    SurfaceManager* surfaceManager;
    Vec3 offset;
    /// The surface whose vertex or whole shape moved; null when every surface
    /// of the active preset moved.
    BaseSurface* movedSurface;
    /// The vertex of `movedSurface` that moved; -1 when the whole surface did.
    int movedVertex;
    /// Gives `surface` back `vertices` when it still has as many.
    static void restore(BaseSurface& surface, const std::vector<Vec3>& vertices);

    /// The surfaces that moved when nothing was selected (not owned); null
    /// where one was deleted since.
    std::vector<BaseSurface*> movedSurfaces;
    /// The vertices before the move: of `movedSurface` (one list), or of each
    /// of `movedSurfaces`.
    std::vector<std::vector<Vec3>> verticesBefore;
    /// Whether `movedSurface` was deleted since (nothing left to move back).
    bool surfaceGone;
};

} // namespace velmora
} // namespace ofx
