#include "StartDragSurfaceCmd.h"

#include "surfaces/BaseSurface.h"

namespace ofx {
namespace velmora {

StartDragSurfaceCmd::StartDragSurfaceCmd(BaseSurface* surface) : surface(surface), movedBefore(false) {}

void StartDragSurfaceCmd::exec() {
    logExec("StartDragSurfaceCmd");
    vertices = surface->getVertices();
    movedBefore = surface->getMoved();
    surface->setMoved(false);
}

void StartDragSurfaceCmd::undo() {
    logUndo("StartDragSurfaceCmd");
    if (surface == nullptr || vertices.empty()) return;
    // Steps after the drag that changed the vertex count are undone by now.
    if (surface->getVertices().size() != vertices.size()) return;
    surface->setVertices(vertices);
    surface->setMoved(movedBefore);
}

void StartDragSurfaceCmd::letGoOf(const BaseSurface* deleted) {
    if (surface == deleted) surface = nullptr;
}

} // namespace velmora
} // namespace ofx
