/*
 * Steps the vertex selection through the surface manager and undoes it by the opposite step.
 */
#include "SelNextVertexCmd.h"

#include "surfaces/SurfaceManager.h"

namespace ofx {
namespace velmora {

SelNextVertexCmd::SelNextVertexCmd(SurfaceManager* surfaceManager) : surfaceManager(surfaceManager) {}

void SelNextVertexCmd::exec() { surfaceManager->selectNextVertex(); }

void SelNextVertexCmd::undo() {
    logUndo("SelNextVertexCmd");
    // With four vertices, exec wraps 3 to 0 and this returns to 3.
    surfaceManager->selectPrevVertex();
}

} // namespace velmora
} // namespace ofx
