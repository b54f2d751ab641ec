/*
 * Steps the texture editor's selection forward and keeps the index it replaced, so undo reselects
 * directly instead of stepping back.
 */
#include "SelNextTexCoordCmd.h"

#include "gui/TextureEditorWidget.h"

namespace ofx {
namespace velmora {

SelNextTexCoordCmd::SelNextTexCoordCmd(TextureEditorWidget* textureEditor)
    : textureEditor(textureEditor), previousSelection(-1) {}

void SelNextTexCoordCmd::exec() {
    logExec("SelNextTexCoordCmd");
    // Must be read before the selection advances, or undo would reselect the new joint.
    previousSelection = textureEditor->getSelectedTexCoord();
    textureEditor->selectNextTexCoord();
}

void SelNextTexCoordCmd::undo() {
    logUndo("SelNextTexCoordCmd");
    textureEditor->selectTexCoord(previousSelection);
}

} // namespace velmora
} // namespace ofx
