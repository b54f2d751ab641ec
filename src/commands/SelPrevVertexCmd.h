#pragma once

#include "BaseUndoCmd.h"

namespace ofx {
namespace velmora {

class SurfaceManager;

/// Selects the prev vertex of the selected surface; undo steps back the
/// other way.
///
/// The manager wraps around (before vertex 0, or with none selected, the last
/// vertex). Nothing is remembered: undo selects the next vertex: from the last one
/// that is vertex 0, so undoing a selection made with no vertex selected ends on
/// vertex 0, not on none. Logs no "exec" notice. Main thread only.
class SelPrevVertexCmd : public BaseUndoCmd {
public:
    /// Stores the manager (not owned).
    explicit SelPrevVertexCmd(SurfaceManager* surfaceManager);

    /// Selects the prev vertex of the selected surface.
    void exec() override;
    /// Logs "undo", then selects the vertex in the other direction.
    void undo() override;

private:
    SurfaceManager* surfaceManager;
};

} // namespace velmora
} // namespace ofx
