#include "SelPrevSurfaceCmd.h"

#include "surfaces/SurfaceManager.h"

namespace ofx {
namespace velmora {

SelPrevSurfaceCmd::SelPrevSurfaceCmd(SurfaceManager* surfaceManager)
    : surfaceManager(surfaceManager), previousSurface(nullptr), previousVertexIndex(-1) {}

void SelPrevSurfaceCmd::exec() {
    previousSurface = surfaceManager->getSelectedSurface();
    previousVertexIndex = surfaceManager->getSelectedVertexIndex();
    surfaceManager->selectPrevSurface();
}

void SelPrevSurfaceCmd::undo() {
    logUndo("SelPrevSurfaceCmd");
    // Selecting a surface resets the vertex selection, so the vertex comes second.
    surfaceManager->selectSurface(previousSurface);
    surfaceManager->selectVertex(previousVertexIndex);
}

} // namespace velmora
} // namespace ofx
