/*
 * Flips the pause state of a surface's source, using the same call for exec and undo.
 */
#include "ToggleAnimatedSourceCmd.h"

#include "sources/BaseSource.h"
#include "surfaces/BaseSurface.h"

namespace ofx {
namespace velmora {

ToggleAnimatedSourceCmd::ToggleAnimatedSourceCmd(BaseSurface* surface) : surface(surface) {}

void ToggleAnimatedSourceCmd::exec() {
    logExec("ToggleAnimatedSourceCmd");
    surface->getSource()->togglePause();
}

void ToggleAnimatedSourceCmd::undo() {
    logUndo("ToggleAnimatedSourceCmd");
    // The source is looked up afresh, so the toggle lands on whatever the surface shows now.
    surface->getSource()->togglePause();
}

} // namespace velmora
} // namespace ofx
