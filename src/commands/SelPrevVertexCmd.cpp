/*
 * Steps the vertex selection backward through the surface manager and undoes it by stepping
 * forward.
 */
#include "SelPrevVertexCmd.h"

#include "surfaces/SurfaceManager.h"

namespace ofx {
namespace velmora {

SelPrevVertexCmd::SelPrevVertexCmd(SurfaceManager* surfaceManager) : surfaceManager(surfaceManager) {}

void SelPrevVertexCmd::exec() { surfaceManager->selectPrevVertex(); }

void SelPrevVertexCmd::undo() {
    logUndo("SelPrevVertexCmd");
    // With four vertices, exec wraps 0 to 3 and this returns to 0.
    surfaceManager->selectNextVertex();
}

} // namespace velmora
} // namespace ofx
