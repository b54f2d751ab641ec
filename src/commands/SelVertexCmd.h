#pragma once

#include "BaseUndoCmd.h"

namespace ofx {
namespace velmora {

class SurfaceManager;

/// Selects a vertex of the selected surface; undo selects the vertex selected
/// before.
///
/// An index the selected surface does not have leaves no vertex selected (the
/// manager logs an error and notifies the vertex unselection); restoring a
/// previous index of -1 gives back "no vertex" the same way, without the
/// error. Logs no "exec" notice. Main thread only.
class SelVertexCmd : public BaseUndoCmd {
public:
    /// Stores the manager (not owned) and the vertex index.
    SelVertexCmd(SurfaceManager* surfaceManager, int vertexIndex);

    /// Remembers the selected vertex index, then selects the given one.
    void exec() override;
    /// Logs "undo", then selects the remembered vertex index.
    void undo() override;

private:
    SurfaceManager* surfaceManager;
    int vertexIndex;
    int previousVertexIndex;
};

} // namespace velmora
} // namespace ofx
