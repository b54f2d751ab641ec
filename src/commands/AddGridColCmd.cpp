/*
 * Widens a grid by one column and reverts relative to the count found at undo, so 4 goes to 5 and
 * back to 4 only when later count changes were undone first.
 */
#include "AddGridColCmd.h"

#include "surfaces/GridWarpSurface.h"

namespace ofx {
namespace velmora {

AddGridColCmd::AddGridColCmd(GridWarpSurface* surface) : surface(surface) {}

void AddGridColCmd::exec() {
    vertices = surface->getVertices();
    texCoords = surface->getTexCoords();
    surface->setGridCols(surface->getGridCols() + 1);
}

void AddGridColCmd::undo() {
    logUndo("AddGridColCmd");
    surface->setGridCols(surface->getGridCols() - 1);
    surface->setVertices(vertices);
    surface->setTexCoords(texCoords);
}

} // namespace velmora
} // namespace ofx
