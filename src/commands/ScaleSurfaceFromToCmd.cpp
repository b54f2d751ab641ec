/*
 * Scales a surface to a stored factor and reverses that from a vertex snapshot, supplied by the
 * caller or taken in exec. After letGoOf has nulled the pointer, undo only logs.
 */
#include "ScaleSurfaceFromToCmd.h"

#include <utility>

#include "surfaces/BaseSurface.h"

namespace ofx {
namespace velmora {

ScaleSurfaceFromToCmd::ScaleSurfaceFromToCmd(BaseSurface* surface, float scaleBefore, float scaleAfter)
    : surface(surface), scaleBefore(scaleBefore), scaleAfter(scaleAfter) {}

ScaleSurfaceFromToCmd::ScaleSurfaceFromToCmd(BaseSurface* surface, float scaleBefore,
                                             std::vector<Vec3> verticesBefore, float scaleAfter)
    : surface(surface), scaleBefore(scaleBefore), scaleAfter(scaleAfter), verticesBefore(std::move(verticesBefore)) {}

void ScaleSurfaceFromToCmd::exec() {
    logExec("ScaleSurfaceFromToCmd");
    // Must precede scaleTo; a list already held is kept, so a repeated exec does not replace it.
    if (verticesBefore.empty()) verticesBefore = surface->getVertices();
    surface->scaleTo(scaleAfter);
}

void ScaleSurfaceFromToCmd::undo() {
    logUndo("ScaleSurfaceFromToCmd");
    if (surface == nullptr) return;
    // The scale factor first (it is kept with the surface), then the vertices
    // exactly as they were.
    surface->scaleTo(scaleBefore);
    // If the vertex count changed since, say from 4 to 6, the old list no longer fits and the
    // result of scaleTo stands.
    if (surface->getVertices().size() == verticesBefore.size()) surface->setVertices(verticesBefore);
}

void ScaleSurfaceFromToCmd::letGoOf(const BaseSurface* deleted) {
    if (surface == deleted) surface = nullptr;
}

} // namespace velmora
} // namespace ofx
