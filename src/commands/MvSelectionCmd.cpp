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
    verticesBefore.clear();
    if (movedSurface == nullptr) {
        for (int i = 0; i < surfaceManager->size(); ++i) {
            movedSurfaces.push_back(surfaceManager->getSurface(i));
            verticesBefore.push_back(movedSurfaces.back()->getVertices());
        }
    } else {
        verticesBefore.push_back(movedSurface->getVertices());
        const int vertex = surfaceManager->getSelectedVertexIndex();
        if (vertex >= 0 && static_cast<std::size_t>(vertex) < verticesBefore[0].size()) movedVertex = vertex;
    }
    surfaceManager->moveSelectionBy(offset);
}

void MvSelectionCmd::restore(BaseSurface& surface, const std::vector<Vec3>& vertices) {
    if (surface.getVertices().size() == vertices.size()) surface.setVertices(vertices);
}

void MvSelectionCmd::letGoOf(const BaseSurface* deleted) {
    if (movedSurface != nullptr && movedSurface == deleted) {
        movedSurface = nullptr;
        surfaceGone = true;
    }
    // Kept in place (as null) so that each stays beside its stored vertices.
    std::replace(movedSurfaces.begin(), movedSurfaces.end(), const_cast<BaseSurface*>(deleted),
                 static_cast<BaseSurface*>(nullptr));
}

void MvSelectionCmd::undo() {
    logUndo("MvSelectionCmd");
    if (surfaceGone) return;
    // The stored values themselves: x + d - d is not always x in floats.
    if (movedSurface == nullptr) {
        for (std::size_t i = 0; i < movedSurfaces.size(); ++i) {
            if (movedSurfaces[i] != nullptr) restore(*movedSurfaces[i], verticesBefore[i]);
        }
    } else if (movedVertex >= 0) {
        // Through the surface, whose change reaches the manager's
        // vertexChangedEvent as the move's did.
        if (static_cast<std::size_t>(movedVertex) < movedSurface->getVertices().size()) {
            movedSurface->setVertex(movedVertex, verticesBefore[0][static_cast<std::size_t>(movedVertex)]);
        }
    } else {
        restore(*movedSurface, verticesBefore[0]);
    }
}

} // namespace velmora
} // namespace ofx
