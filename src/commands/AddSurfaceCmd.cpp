#include "AddSurfaceCmd.h"

#include "surfaces/BaseSurface.h"
#include "surfaces/SurfaceFactory.h"
#include "surfaces/SurfaceManager.h"

namespace ofx {
namespace velmora {

namespace {

bool isTopOfActivePreset(SurfaceManager* manager, const BaseSurface* surface) {
    const int count = manager->size();
    return surface != nullptr && count > 0 && manager->getSurface(count - 1) == surface;
}

bool hasActivePreset(const SurfaceManager* manager) {
    const int index = manager->getActivePresetIndex();
    return index >= 0 && static_cast<unsigned int>(index) < manager->getNumPresets();
}

} // namespace

AddSurfaceCmd::AddSurfaceCmd(SurfaceManager* surfaceManager, SurfaceType type)
    : surfaceManager(surfaceManager), type(type), previousSelection(nullptr), createdSurface(nullptr) {}

void AddSurfaceCmd::exec() {
    previousSelection = surfaceManager->getSelectedSurface();
    BaseSurface* surface = SurfaceFactory::instance()->createSurface(type);
    surfaceManager->addSurface(surface);
    const bool added = isTopOfActivePreset(surfaceManager, surface);
    surfaceManager->selectSurface(surface);
    if (added) {
        createdSurface = surface;
    } else {
        // Without an active preset the manager refused it (and said so); nobody
        // else will ever see this surface.
        SurfaceManager::destroySurface(surface);
    }
}

void AddSurfaceCmd::undo() {
    logUndo("AddSurfaceCmd");
    // The very surface exec added, wherever it lies now: the undo of a removal
    // that came after puts a surface back on top, above this one.
    if (!hasActivePreset(surfaceManager)) {
        surfaceManager->removeSurface(); // only the manager's warning
    } else if (createdSurface != nullptr && surfaceManager->isInActivePreset(createdSurface)) {
        surfaceManager->deleteSurface(createdSurface);
        surfaceManager->deselectSurface();
        SurfaceManager::destroySurface(createdSurface);
    }
    createdSurface = nullptr;
    surfaceManager->selectSurface(previousSelection);
}

} // namespace velmora
} // namespace ofx
