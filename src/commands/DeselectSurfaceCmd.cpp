#include "DeselectSurfaceCmd.h"

#include "surfaces/SurfaceManager.h"

namespace ofx {
namespace velmora {

DeselectSurfaceCmd::DeselectSurfaceCmd(SurfaceManager* surfaceManager)
    : surfaceManager(surfaceManager), previousSurface(nullptr), previousVertexIndex(-1) {}

void DeselectSurfaceCmd::exec() {
    logExec("DeselectSurfaceCmd");
    previousSurface = surfaceManager->getSelectedSurface();
    previousVertexIndex = surfaceManager->getSelectedVertexIndex();
    surfaceManager->deselectSurface();
}

void DeselectSurfaceCmd::undo() {
    logUndo("DeselectSurfaceCmd");
    // Selecting a surface resets the vertex selection, so the vertex comes second.
    surfaceManager->selectSurface(previousSurface);
    surfaceManager->selectVertex(previousVertexIndex);
}

} // namespace velmora
} // namespace ofx
