#pragma once

#include "BaseUndoCmd.h"

namespace ofx {
namespace velmora {

class SurfaceManager;

/// Selects the next vertex of the selected surface; undo steps back the
/// other way.
///
/// The manager wraps around (after the last vertex, or with none selected, vertex
/// 0). Nothing is remembered: undo selects the previous vertex: from vertex 0 that
/// is the last one, so undoing a selection made with no vertex selected ends on the
/// last vertex, not on none. Logs no "exec" notice. Main thread only.
class SelNextVertexCmd : public BaseUndoCmd {
public:
    /// Stores the manager (not owned).
    explicit SelNextVertexCmd(SurfaceManager* surfaceManager);

    /// Selects the next vertex of the selected surface.
    void exec() override;
    /// Logs "undo", then selects the vertex in the other direction.
    void undo() override;

private:
    SurfaceManager* surfaceManager;
};

} // namespace velmora
} // namespace ofx
