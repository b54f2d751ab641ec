#include "MvSelectionCmd.h"

#include <algorithm>
#include <cstddef>

#include "surfaces/BaseSurface.h"
#include "surfaces/SurfaceManager.h"

namespace ofx {
namespace velmora {

MvSelectionCmd::MvSelectionCmd(SurfaceManager* surfaceManager, const Vec3& offset)
    : surfaceManager(surfaceManager), offset(offset), movedSurface(nullptr), movedVertex(-1), surfaceGone(false) {}

void MvSelectionCmd::exec() {
    logExec("MvSelectionCmd");
    // What moveSelectionBy is about to move, read the way it reads it.
    movedSurface = surfaceManager->getSelectedSurface();
    movedVertex = -1;
    movedSurfaces.clear();
    if (movedSurface == nullptr) {
        for (int i = 0; i < surfaceManager->size(); ++i) movedSurfaces.push_back(surfaceManager->getSurface(i));
    } else {
        const int vertex = surfaceManager->getSelectedVertexIndex();
        if (vertex >= 0 && static_cast<std::size_t>(vertex) < movedSurface->getVertices().size()) movedVertex = vertex;
    }
    surfaceManager->moveSelectionBy(offset);
}

void MvSelectionCmd::letGoOf(const BaseSurface* deleted) {
    if (movedSurface != nullptr && movedSurface == deleted) {
        movedSurface = nullptr;
        surfaceGone = true;
    }
    movedSurfaces.erase(std::remove(movedSurfaces.begin(), movedSurfaces.end(), deleted), movedSurfaces.end());
}

void MvSelectionCmd::undo() {
    logUndo("MvSelectionCmd");
    if (surfaceGone) return;
    if (movedSurface == nullptr) {
        for (BaseSurface* surface : movedSurfaces) surface->moveBy(-offset);
    } else if (movedVertex >= 0) {
        surfaceManager->moveVertexBy(movedSurface, movedVertex, -offset);
    } else {
        movedSurface->moveBy(-offset);
    }
}

} // namespace velmora
} // namespace ofx
