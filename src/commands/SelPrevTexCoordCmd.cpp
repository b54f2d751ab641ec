/*
 * Steps the texture editor's selection backward, saving the replaced index so that undo does not
 * depend on a forward step.
 */
#include "SelPrevTexCoordCmd.h"

#include "gui/TextureEditorWidget.h"

namespace ofx {
namespace velmora {

SelPrevTexCoordCmd::SelPrevTexCoordCmd(TextureEditorWidget* textureEditor)
    : textureEditor(textureEditor), previousSelection(-1) {}

void SelPrevTexCoordCmd::exec() {
    logExec("SelPrevTexCoordCmd");
    previousSelection = textureEditor->getSelectedTexCoord();
    textureEditor->selectPrevTexCoord();
}

void SelPrevTexCoordCmd::undo() {
    logUndo("SelPrevTexCoordCmd");
    // With joint 0 of four selected, exec moves to 3 and this selects the stored 0.
    textureEditor->selectTexCoord(previousSelection);
}

} // namespace velmora
} // namespace ofx
