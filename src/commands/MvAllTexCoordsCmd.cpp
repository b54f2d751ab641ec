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

void MvAllTexCoordsCmd::undo() {
    logUndo("MvAllTexCoordsCmd");
    if (previousTexCoords.empty()) return;
    textureEditor->restoreTexCoordsOf(surface, previousTexCoords);
}

} // namespace velmora
} // namespace ofx
