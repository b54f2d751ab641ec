#include "MvTexCoordCmd.h"

#include "gui/Gui.h"
#include "gui/TextureEditorWidget.h"
#include "surfaces/BaseSurface.h"

namespace ofx {
namespace velmora {

MvTexCoordCmd::MvTexCoordCmd(int, Vec2 by) : by(by), surface(nullptr), surfaceGone(false) {}

void MvTexCoordCmd::exec() {
    logExec("MvTexCoordCmd");
    TextureEditorWidget* editor = Gui::instance()->getTextureEditorWidget();
    // A joint moved since the last frame is not in the surface yet; written
    // now, so that what is captured is what this move starts from.
    editor->update();
    surface = editor->getSurface();
    if (surface != nullptr) texCoordsBefore = surface->getTexCoords();
    editor->moveSelection(by);
}

void MvTexCoordCmd::letGoOf(const BaseSurface* deleted) {
    if (surface == nullptr || surface != deleted) return;
    surface = nullptr;
    surfaceGone = true;
}

void MvTexCoordCmd::undo() {
    logUndo("MvTexCoordCmd");
    if (surfaceGone) return;
    TextureEditorWidget* editor = Gui::instance()->getTextureEditorWidget();
    if (surface == nullptr) {
        editor->moveSelection(-by);
        return;
    }
    editor->restoreTexCoordsOf(surface, texCoordsBefore);
}

} // namespace velmora
} // namespace ofx
