#include "SetPresetCmd.h"

#include "application/Application.h"
#include "surfaces/SurfaceManager.h"

namespace ofx {
namespace velmora {

SetPresetCmd::SetPresetCmd(Application* app, unsigned int presetIndex)
    : app(app), presetIndex(presetIndex), previousPresetIndex(-1), previousSurfaceIndex(-1) {}

void SetPresetCmd::exec() {
    logExec("SetPresetCmd");
    SurfaceManager* surfaces = app->getSurfaceManager();
    // Both indices are read before the calls below change them.
    previousPresetIndex = surfaces->getActivePresetIndex();
    previousSurfaceIndex = surfaces->getSelectedSurfaceIndex();
    // The selection belongs to the preset being left.
    surfaces->deselectSurface();
    surfaces->setPreset(presetIndex);
}

void SetPresetCmd::undo() {
    logUndo("SetPresetCmd");
    SurfaceManager* surfaces = app->getSurfaceManager();
    surfaces->setPreset(static_cast<unsigned int>(previousPresetIndex));
    // Through the surface pointer, which announces the selection: the vertex
    // editor still shows the joints of the preset being left.
    if (previousSurfaceIndex >= 0 && previousSurfaceIndex < surfaces->size()) {
        surfaces->selectSurface(surfaces->getSurface(previousSurfaceIndex));
    }
}

} // namespace velmora
} // namespace ofx
