#include "SelSurfaceCmd.h"

#include "surfaces/SurfaceManager.h"

namespace ofx {
namespace velmora {

SelSurfaceCmd::SelSurfaceCmd(SurfaceManager* surfaceManager, BaseSurface* surface)
    : surfaceManager(surfaceManager), surface(surface), previousSurface(nullptr), previousVertexIndex(-1) {}

void SelSurfaceCmd::exec() {
    previousSurface = surfaceManager->getSelectedSurface();
    previousVertexIndex = surfaceManager->getSelectedVertexIndex();
    surfaceManager->selectSurface(surface);
}

void SelSurfaceCmd::undo() {
    logUndo("SelSurfaceCmd");
    // Selecting a surface resets the vertex selection, so the vertex comes second.
    surfaceManager->selectSurface(previousSurface);
    surfaceManager->selectVertex(previousVertexIndex);
}

} // namespace velmora
} // namespace ofx
