/*
 * Shifts whatever the manager counts as selected and reverts by the opposite shift, so an offset
 * of (5, 0, 0) is undone by (-5, 0, 0).
 */
#include "MvSelectionCmd.h"

#include "surfaces/SurfaceManager.h"

namespace ofx {
namespace velmora {

MvSelectionCmd::MvSelectionCmd(SurfaceManager* surfaceManager, const Vec3& offset)
    : surfaceManager(surfaceManager), offset(offset) {}

void MvSelectionCmd::exec() {
    logExec("MvSelectionCmd");
    surfaceManager->moveSelectionBy(offset);
}

void MvSelectionCmd::undo() {
    logUndo("MvSelectionCmd");
    surfaceManager->moveSelectionBy(-offset);
}

} // namespace velmora
} // namespace ofx
