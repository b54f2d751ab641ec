/*
 * Stretches a surface to the window and can write its earlier vertices back.
 */
#include "FullscreenSurfaceCmd.h"

#include "surfaces/BaseSurface.h"

namespace ofx {
namespace velmora {

FullscreenSurfaceCmd::FullscreenSurfaceCmd(BaseSurface* surface) : surface(surface) {}

void FullscreenSurfaceCmd::exec() {
    logExec("FullscreenSurfaceCmd");
    vertices = surface->getVertices();
    surface->fullScreen();
}

void FullscreenSurfaceCmd::undo() {
    logUndo("FullscreenSurfaceCmd");
    const int count = static_cast<int>(surface->getVertices().size());
    // Stops at the shorter of the two lists, so 4 remembered vertices against 3 present ones write
    // only indices 0 to 2.
    for (int i = 0; i < count && i < static_cast<int>(vertices.size()); ++i) surface->setVertex(i, vertices[i]);
}

} // namespace velmora
} // namespace ofx
