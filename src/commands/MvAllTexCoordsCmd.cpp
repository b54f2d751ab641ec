/*
 * Snapshots the surface's whole list of texture coordinates in exec, which moves nothing itself,
 * and hands that list back through the texture editor in undo.
 */
#include "MvAllTexCoordsCmd.h"

#include "gui/TextureEditorWidget.h"
#include "surfaces/BaseSurface.h"

namespace ofx {
namespace velmora {

MvAllTexCoordsCmd::MvAllTexCoordsCmd(BaseSurface* surface, TextureEditorWidget* textureEditor)
    : surface(surface), textureEditor(textureEditor) {}

void MvAllTexCoordsCmd::exec() {
    logExec("MvAllTexCoordsCmd");
    previousTexCoords = surface->getTexCoords();
}

void MvAllTexCoordsCmd::letGoOf(const BaseSurface* deleted) {
    if (surface == deleted) surface = nullptr;
}

void MvAllTexCoordsCmd::undo() {
    logUndo("MvAllTexCoordsCmd");
    // Null once `letGoOf` has matched the surface; an empty list means exec had no coordinates to
    // capture.
    if (surface == nullptr || previousTexCoords.empty()) return;
    textureEditor->restoreTexCoordsOf(surface, previousTexCoords);
}

} // namespace velmora
} // namespace ofx
