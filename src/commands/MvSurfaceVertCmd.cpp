#include "MvSurfaceVertCmd.h"

#include <vector>

#include "surfaces/BaseSurface.h"

namespace ofx {
namespace velmora {

namespace {
// The module these notices have always been filed under, kept so that log
// readers keep finding them.
const char* const logModule = "MvSurfaceVertCommand";
} // namespace

MvSurfaceVertCmd::MvSurfaceVertCmd(int vertexIndex, BaseSurface* surface)
    : vertexIndex(vertexIndex), surface(surface), hasPosition(false) {}

void MvSurfaceVertCmd::exec() {
    logExec(logModule);
    const std::vector<Vec3> vertices = surface->getVertices();
    if (vertexIndex >= 0 && vertexIndex < static_cast<int>(vertices.size())) {
        position = vertices[vertexIndex];
        hasPosition = true;
    }
}

void MvSurfaceVertCmd::letGoOf(const BaseSurface* deleted) {
    if (surface == deleted) surface = nullptr;
}

void MvSurfaceVertCmd::undo() {
    logUndo(logModule);
    if (hasPosition && surface != nullptr) surface->setVertex(vertexIndex, position);
}

} // namespace velmora
} // namespace ofx
