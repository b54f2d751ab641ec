/*
 * Sets a draw mode on the texture mapping mode and keeps the replaced value for undo.
 */
#include "SetTexMapDrawModeCmd.h"

#include "application/TextureMappingMode.h"

namespace ofx {
namespace velmora {

SetTexMapDrawModeCmd::SetTexMapDrawModeCmd(TextureMappingMode* mode, int drawMode)
    : mode(mode), drawMode(drawMode), previousDrawMode(-1) {}

void SetTexMapDrawModeCmd::exec() {
    logExec("SetTexMapDrawModeCmd");
    // Read again on each exec, so undo returns to the value in force just before.
    previousDrawMode = mode->getDrawMode();
    mode->setDrawMode(drawMode);
}

void SetTexMapDrawModeCmd::undo() {
    logUndo("SetTexMapDrawModeCmd");
    mode->setDrawMode(previousDrawMode);
}

} // namespace velmora
} // namespace ofx
