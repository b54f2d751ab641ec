#include "RmSurfaceCmd.h"

#include "ofLog.h"

#include "surfaces/BaseSurface.h"
#include "surfaces/SurfaceManager.h"
#include "surfaces/SurfaceStack.h"

namespace ofx {
namespace velmora {

RmSurfaceCmd::RmSurfaceCmd(SurfaceManager* surfaceManager, int surfaceIndex)
    : surfaceManager(surfaceManager), surfaceIndex(surfaceIndex), removedSurface(nullptr), ownsSurface(false) {}

RmSurfaceCmd::~RmSurfaceCmd() {
    // The manager may be gone by now (the application destroys it before the
    // undo stack), so only the surface itself is touched.
    if (ownsSurface) SurfaceManager::destroySurface(removedSurface);
}

void RmSurfaceCmd::exec() {
    removedSurface = surfaceManager->getSurface(surfaceIndex);
    surfaceManager->removeSurface(surfaceIndex);
    ownsSurface = true;
    unshownVideos.pauseUnshown(*surfaceManager, {removedSurface});
}

void RmSurfaceCmd::undo() {
    logUndo("RmSurfaceCmd");
    if (removedSurface == nullptr) {
        ofLogError("RmSurfaceCmd") << "No surface stored";
        return;
    }
    surfaceManager->addSurface(removedSurface);
    // Without an active preset the manager refused it and it stays ours.
    const int count = surfaceManager->size();
    if (count > 0 && surfaceManager->getSurface(count - 1) == removedSurface) {
        ownsSurface = false;
        // The removal moved the top surface into this one's place; swapping
        // the two back gives the layer order the removal found.
        if (surfaceIndex >= 0 && surfaceIndex < count - 1) {
            surfaceManager->getActivePreset()->swap(surfaceIndex, count - 1);
        }
    }
    unshownVideos.resume();
    surfaceManager->selectSurface(removedSurface);
}

} // namespace velmora
} // namespace ofx
