#pragma once

#include "BaseUndoCmd.h"
#include "geometry/Vec3.h"

namespace ofx {
namespace velmora {

class SurfaceManager;

/// Moves the selection by an offset; undo moves it back by the same offset.
///
/// What moves is decided by the manager at each call: the selected vertex,
/// else the selected surface, else every surface of the active preset. Nothing
/// is remembered; undo relies on the selection being what it was after exec,
/// which holds because later selection changes are undone first. Main thread
/// only.
class MvSelectionCmd : public BaseUndoCmd {
public:
    /// Stores the manager (not owned) and the offset in window pixels.
    MvSelectionCmd(SurfaceManager* surfaceManager, const Vec3& offset);

    /// Logs "exec", then moves the selection by the offset.
    void exec() override;
    /// Logs "undo", then moves the selection by the negated offset.
    void undo() override;

private:
    SurfaceManager* surfaceManager;
    Vec3 offset;
};

} // namespace velmora
} // namespace ofx
