#include "SelNextSurfaceCmd.h"

#include "surfaces/SurfaceManager.h"

namespace ofx {
namespace velmora {

SelNextSurfaceCmd::SelNextSurfaceCmd(SurfaceManager* surfaceManager)
    : surfaceManager(surfaceManager), previousSurface(nullptr), previousVertexIndex(-1) {}

void SelNextSurfaceCmd::exec() {
    logExec("SelNextSurfaceCmd");
    previousSurface = surfaceManager->getSelectedSurface();
    previousVertexIndex = surfaceManager->getSelectedVertexIndex();
    surfaceManager->selectNextSurface();
}

void SelNextSurfaceCmd::undo() {
    logUndo("SelNextSurfaceCmd");
    // Selecting a surface resets the vertex selection, so the vertex comes second.
    surfaceManager->selectSurface(previousSurface);
    surfaceManager->selectVertex(previousVertexIndex);
}

} // namespace velmora
} // namespace ofx
