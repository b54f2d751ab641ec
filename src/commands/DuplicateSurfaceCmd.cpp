#include "DuplicateSurfaceCmd.h"

#include "geometry/Vec3.h"
#include "sources/BaseSource.h"
#include "surfaces/BaseSurface.h"
#include "surfaces/SurfaceManager.h"

namespace ofx {
namespace velmora {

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
    ownsCopy = !surfaceManager->isInActivePreset(copy);
    copy->moveBy(Vec3(10.0f, 10.0f, 0.0f));
    surfaceManager->selectSurface(copy);
}

void DuplicateSurfaceCmd::undo() {
    logUndo("DuplicateSurfaceCmd");
    surfaceManager->selectSurface(surface);
    if (!surfaceManager->isInActivePreset(copy)) return;
    surfaceManager->deleteSurface(copy);
    // The copy took one use of a shared source when it was cloned (its own
    // default source is nobody's business); without giving it back, that
    // source could never be released.
    BaseSource* shared = copy->getSource();
    if (shared != copy->getDefaultSource()) shared->referenceCount -= 1;
    // Never used again: no redo. The widgets let it go before it goes.
    SurfaceManager::destroySurface(copy);
    copy = nullptr;
    ownsCopy = false;
}

} // namespace velmora
} // namespace ofx
