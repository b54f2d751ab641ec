/*
 * Grows a grid by one row. The points are copied before the count changes, so they belong to the
 * old size, which undo sets again before writing them back.
 */
#include "AddGridRowCmd.h"

#include "surfaces/GridWarpSurface.h"

namespace ofx {
namespace velmora {

AddGridRowCmd::AddGridRowCmd(GridWarpSurface* surface) : surface(surface) {}

void AddGridRowCmd::exec() {
    vertices = surface->getVertices();
    texCoords = surface->getTexCoords();
    surface->setGridRows(surface->getGridRows() + 1);
}

void AddGridRowCmd::undo() {
    logUndo("AddGridRowCmd");
    surface->setGridRows(surface->getGridRows() - 1);
    surface->setVertices(vertices);
    surface->setTexCoords(texCoords);
}

} // namespace velmora
} // namespace ofx
