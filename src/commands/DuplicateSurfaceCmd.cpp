#include "DuplicateSurfaceCmd.h"

#include "geometry/Vec3.h"
#include "surfaces/BaseSurface.h"
#include "surfaces/SurfaceManager.h"

namespace ofx {
namespace velmora {

namespace {

bool isInActivePreset(SurfaceManager* manager, const BaseSurface* surface) {
    for (int i = 0; i < manager->size(); ++i) {
        if (manager->getSurface(i) == surface) return true;
    }
    return false;
}

} // namespace

DuplicateSurfaceCmd::DuplicateSurfaceCmd(BaseSurface* surface, SurfaceManager* surfaceManager)
    : surface(surface), surfaceManager(surfaceManager), copy(nullptr), ownsCopy(false) {}

DuplicateSurfaceCmd::~DuplicateSurfaceCmd() {
    if (ownsCopy) SurfaceManager::destroySurface(copy);
}

void DuplicateSurfaceCmd::exec() {
    logExec("DuplicateSurfaceCmd");
    copy = surface->clone();
    surfaceManager->addSurface(copy);
    // Without an active preset the manager refused the copy and it stays ours.
    ownsCopy = !isInActivePreset(surfaceManager, copy);
    copy->moveBy(Vec3(10.0f, 10.0f, 0.0f));
    surfaceManager->selectSurface(copy);
}

void DuplicateSurfaceCmd::undo() {
    logUndo("DuplicateSurfaceCmd");
    surfaceManager->selectSurface(surface);
    const bool wasInPreset = isInActivePreset(surfaceManager, copy);
    surfaceManager->deleteSurface(copy);
    if (wasInPreset) ownsCopy = true;
}

} // namespace velmora
} // namespace ofx
