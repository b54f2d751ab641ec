/*
 * Applies one relative move to the texture editor's selection, looking the editor up afresh
 * through the Gui singleton in each call.
 */
#include "MvTexCoordCmd.h"

#include "gui/Gui.h"
#include "gui/TextureEditorWidget.h"

namespace ofx {
namespace velmora {

MvTexCoordCmd::MvTexCoordCmd(int texCoordIndex, Vec2 by) : texCoordIndex(texCoordIndex), by(by) {}

void MvTexCoordCmd::exec() {
    logExec("MvTexCoordCmd");
    Gui::instance()->getTextureEditorWidget()->moveSelection(by);
}

void MvTexCoordCmd::undo() {
    logUndo("MvTexCoordCmd");
    // A stored offset of (4, -2) is passed here as (-4, 2).
    Gui::instance()->getTextureEditorWidget()->moveSelection(-by);
}

} // namespace velmora
} // namespace ofx
