/*
 * Shrinks a grid warp surface by one column, with a snapshot of vertices and texture coordinates
 * carrying the old shape from exec to undo.
 */
#include "RmGridColCmd.h"

#include "surfaces/GridWarpSurface.h"

namespace ofx {
namespace velmora {

RmGridColCmd::RmGridColCmd(GridWarpSurface* surface) : surface(surface), nothingRemoved(false) {}

void RmGridColCmd::exec() {
    if (surface->getGridCols() > 1) {
        vertices = surface->getVertices();
        texCoords = surface->getTexCoords();
        surface->setGridCols(surface->getGridCols() - 1);
    } else {
        nothingRemoved = true;
    }
}

void RmGridColCmd::undo() {
    logUndo("RmGridColCmd");
    if (nothingRemoved) return;
    // The column count goes back first, so the grid again has the size the stored lists were taken
    // at.
    surface->setGridCols(surface->getGridCols() + 1);
    surface->setVertices(vertices);
    surface->setTexCoords(texCoords);
}

} // namespace velmora
} // namespace ofx
