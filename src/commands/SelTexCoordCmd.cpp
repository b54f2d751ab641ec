/*
 * Jumps the texture editor's selection to a fixed index, using the same editor call for the way
 * there and the way back.
 */
#include "SelTexCoordCmd.h"

#include "gui/TextureEditorWidget.h"

namespace ofx {
namespace velmora {

SelTexCoordCmd::SelTexCoordCmd(TextureEditorWidget* textureEditor, int texCoordIndex)
    : textureEditor(textureEditor), texCoordIndex(texCoordIndex), previousSelection(-1) {}

void SelTexCoordCmd::exec() {
    logExec("SelTexCoordCmd");
    // Has to be read before the next call replaces it, since undo has no other record.
    previousSelection = textureEditor->getSelectedTexCoord();
    textureEditor->selectTexCoord(texCoordIndex);
}

void SelTexCoordCmd::undo() {
    logUndo("SelTexCoordCmd");
    textureEditor->selectTexCoord(previousSelection);
}

} // namespace velmora
} // namespace ofx
