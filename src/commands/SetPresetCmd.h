#pragma once

#include "BaseUndoCmd.h"

namespace ofx {
namespace velmora {

class Application;

/// Switches the shown preset; undo shows the previous preset again with its
/// selected surface.
///
/// Exec remembers the active preset index and the selected surface index (-1
/// for none), clears the surface selection and switches to the new preset
/// (`SurfaceManager::setPreset`, which throws std::runtime_error with fewer
/// than two presets or an index out of range; the selection is cleared by
/// then, and the command is not kept). Undo switches back and, when a surface
/// was selected, selects the surface at that index again, through the
/// surface-pointer selection so that the vertex editor hears of it. Logs "exec" and
/// "undo". The application is not owned. Main thread only.
class SetPresetCmd : public BaseUndoCmd {
public:
    /// Stores the application (not owned) and the preset index to show.
    SetPresetCmd(Application* app, unsigned int presetIndex);

    /// Logs "exec", remembers preset and selection, deselects, switches preset.
    void exec() override;
    /// Logs "undo", switches back, selects the remembered surface index.
    void undo() override;

private:
    Application* app;
    unsigned int presetIndex;
    int previousPresetIndex;
    int previousSurfaceIndex;
};

} // namespace velmora
} // namespace ofx
