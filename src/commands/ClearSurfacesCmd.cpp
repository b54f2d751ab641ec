/*
 * Takes every surface out of the active preset but keeps the pointers, so that undo can push the
 * same objects back in the same order. The `ownsSurfaces` flag settles who deletes them: exec
 * raises it after clearing, undo lowers it, and the destructor frees the list only while it is up.
 */
#include "ClearSurfacesCmd.h"

#include <cassert>

#include "surfaces/BaseSurface.h"
#include "surfaces/SurfaceManager.h"
#include "surfaces/SurfaceStack.h"

namespace ofx {
namespace velmora {

namespace {

/// The active preset, or null without one (the manager's getter throws).
SurfaceStack* activePresetOf(SurfaceManager* manager) {
    const int index = manager->getActivePresetIndex();
    if (index < 0 || static_cast<unsigned int>(index) >= manager->getNumPresets()) return nullptr;
    return manager->getActivePreset();
}

} // namespace

ClearSurfacesCmd::ClearSurfacesCmd(SurfaceManager* surfaceManager)
    : surfaceManager(surfaceManager), selectedSurface(surfaceManager->getSelectedSurface()), ownsSurfaces(false) {
    if (SurfaceStack* preset = activePresetOf(surfaceManager)) surfaces = preset->getSurfaces();
}

ClearSurfacesCmd::~ClearSurfacesCmd() {
    // Only the surfaces are touched: the manager may be gone by now.
    if (!ownsSurfaces) return;
    for (BaseSurface* surface : surfaces) SurfaceManager::destroySurface(surface);
}

void ClearSurfacesCmd::exec() {
    surfaceManager->deselectSurface();
    SurfaceStack* preset = activePresetOf(surfaceManager);
    if (preset == nullptr) return;
    assert(preset->getSurfaces() == surfaces && "ClearSurfacesCmd must be executed right after it is created");
    preset->clear();
    // Raised only once the preset has let go of them; a command that returned early above deletes
    // nothing.
    ownsSurfaces = true;
    unshownVideos.pauseUnshown(*surfaceManager, surfaces);
}

void ClearSurfacesCmd::undo() {
    logUndo("ClearSurfacesCmd");
    SurfaceStack* preset = activePresetOf(surfaceManager);
    if (preset != nullptr && ownsSurfaces) {
        for (BaseSurface* surface : surfaces) preset->push_back(surface);
        // Lowered before the manager deletes this command right after undo; otherwise the
        // destructor would free surfaces the preset holds again.
        ownsSurfaces = false;
        unshownVideos.resume();
    }
    surfaceManager->selectSurface(selectedSurface);
}

} // namespace velmora
} // namespace ofx
