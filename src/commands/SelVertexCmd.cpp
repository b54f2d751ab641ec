/*
 * Jumps the vertex selection to a fixed index and keeps the replaced index for the way back.
 */
#include "SelVertexCmd.h"

#include "surfaces/SurfaceManager.h"

namespace ofx {
namespace velmora {

SelVertexCmd::SelVertexCmd(SurfaceManager* surfaceManager, int vertexIndex)
    : surfaceManager(surfaceManager), vertexIndex(vertexIndex), previousVertexIndex(-1) {}

void SelVertexCmd::exec() {
    previousVertexIndex = surfaceManager->getSelectedVertexIndex();
    surfaceManager->selectVertex(vertexIndex);
}

void SelVertexCmd::undo() {
    logUndo("SelVertexCmd");
    // Only the index was stored, so it applies to whichever surface is selected when undo runs.
    surfaceManager->selectVertex(previousVertexIndex);
}

} // namespace velmora
} // namespace ofx
