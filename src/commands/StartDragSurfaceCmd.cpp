/*
 * Snapshots a surface's vertices at exec so that undo can shift the whole surface back.
 */
#include "StartDragSurfaceCmd.h"

#include "surfaces/BaseSurface.h"

namespace ofx {
namespace velmora {

StartDragSurfaceCmd::StartDragSurfaceCmd(BaseSurface* surface) : surface(surface) {}

void StartDragSurfaceCmd::exec() {
    logExec("StartDragSurfaceCmd");
    vertices = surface->getVertices();
    surface->setMoved(false);
}

void StartDragSurfaceCmd::undo() {
    logUndo("StartDragSurfaceCmd");
    const std::vector<Vec3> current = surface->getVertices();
    if (vertices.empty() || current.empty()) return;
    // A first vertex remembered at (10, 20) and now at (15, 18) gives the offset (-5, 2).
    surface->moveBy(vertices[0] - current[0]);
}

} // namespace velmora
} // namespace ofx
