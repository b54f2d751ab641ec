/*
 * Shrinks a grid warp surface by one row; exec snapshots the points before resizing, and undo
 * resizes before writing them back.
 */
#include "RmGridRowCmd.h"

#include "surfaces/GridWarpSurface.h"

namespace ofx {
namespace velmora {

RmGridRowCmd::RmGridRowCmd(GridWarpSurface* surface) : surface(surface), nothingRemoved(false) {}

void RmGridRowCmd::exec() {
    if (surface->getGridRows() > 1) {
        vertices = surface->getVertices();
        texCoords = surface->getTexCoords();
        surface->setGridRows(surface->getGridRows() - 1);
    } else {
        // With 3 rows exec leaves 2 and undo returns to 3; with 1 row this flag stops undo after
        // its log line.
        nothingRemoved = true;
    }
}

void RmGridRowCmd::undo() {
    logUndo("RmGridRowCmd");
    if (nothingRemoved) return;
    surface->setGridRows(surface->getGridRows() + 1);
    surface->setVertices(vertices);
    surface->setTexCoords(texCoords);
}

} // namespace velmora
} // namespace ofx
