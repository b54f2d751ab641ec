/*
 * Inverts a quad's perspective warping flag and remembers the earlier value.
 */
#include "TogglePerspectiveCmd.h"

#include "surfaces/QuadSurface.h"

namespace ofx {
namespace velmora {

TogglePerspectiveCmd::TogglePerspectiveCmd(QuadSurface* surface) : surface(surface), warpingBefore(false) {}

void TogglePerspectiveCmd::exec() {
    logExec("TogglePerspectiveCmd");
    warpingBefore = surface->getPerspectiveWarping();
    surface->setPerspectiveWarping(!warpingBefore);
}

void TogglePerspectiveCmd::undo() {
    logUndo("TogglePerspectiveCmd");
    // Sets the stored flag instead of toggling, so the result does not depend on changes made
    // since exec.
    surface->setPerspectiveWarping(warpingBefore);
}

} // namespace velmora
} // namespace ofx
