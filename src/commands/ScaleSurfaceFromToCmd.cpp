/*
 * Switches a surface between two scales that the caller supplies; neither is read from the
 * surface.
 */
#include "ScaleSurfaceFromToCmd.h"

#include "surfaces/BaseSurface.h"

namespace ofx {
namespace velmora {

ScaleSurfaceFromToCmd::ScaleSurfaceFromToCmd(BaseSurface* surface, float scaleBefore, float scaleAfter)
    : surface(surface), scaleBefore(scaleBefore), scaleAfter(scaleAfter) {}

void ScaleSurfaceFromToCmd::exec() {
    logExec("ScaleSurfaceFromToCmd");
    // The scale is absolute: a surface already dragged from 1.0 to 1.5 is set to 1.5 again, not
    // multiplied.
    surface->scaleTo(scaleAfter);
}

void ScaleSurfaceFromToCmd::undo() {
    logUndo("ScaleSurfaceFromToCmd");
    surface->scaleTo(scaleBefore);
}

} // namespace velmora
} // namespace ofx
