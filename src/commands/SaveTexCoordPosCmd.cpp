/*
 * Undo step for a texture coordinate drag that has already happened, so exec only logs. Undo goes
 * through the texture editor when it edits the dragged surface or no surface was given, and writes
 * to the surface itself otherwise. A null surface alone means "use the editor's", so letGoOf also
 * sets surfaceGone, which undo checks first.
 */
#include "SaveTexCoordPosCmd.h"

#include "gui/Gui.h"
#include "gui/TextureEditorWidget.h"
#include "surfaces/BaseSurface.h"

#include <cstddef>
#include <utility>

namespace ofx {
namespace velmora {

SaveTexCoordPosCmd::SaveTexCoordPosCmd(int texCoordIndex, Vec2 startPosition)
    : surface(nullptr), surfaceGone(false), texCoordIndex(texCoordIndex), startPosition(startPosition) {}

SaveTexCoordPosCmd::SaveTexCoordPosCmd(BaseSurface* surface, int texCoordIndex, Vec2 startPosition,
                                       std::vector<Vec2> texCoordsBefore)
    : surface(surface), surfaceGone(false), texCoordIndex(texCoordIndex), startPosition(startPosition),
      texCoordsBefore(std::move(texCoordsBefore)) {}

void SaveTexCoordPosCmd::exec() { logExec("SaveTexCoordPosCmd"); }

void SaveTexCoordPosCmd::letGoOf(const BaseSurface* deleted) {
    if (surface == nullptr || surface != deleted) return;
    surface = nullptr;
    surfaceGone = true;
}

void SaveTexCoordPosCmd::undo() {
    logUndo("SaveTexCoordPosCmd");
    if (surfaceGone) return;
    TextureEditorWidget* editor = Gui::instance()->getTextureEditorWidget();
    if (surface == nullptr || surface == editor->getSurface()) {
        editor->moveTexCoordTo(texCoordIndex, startPosition);
        // Must follow the single move, which can shift other joints; the full list then overwrites
        // those shifts.
        if (!texCoordsBefore.empty()) editor->restoreTexCoords(texCoordsBefore);
        return;
    }
    // The editor has moved on to another surface (or none): the dragged
    // surface gets its coordinates back directly.
    if (!texCoordsBefore.empty()) {
        surface->setTexCoords(texCoordsBefore);
    } else if (texCoordIndex >= 0 && static_cast<std::size_t>(texCoordIndex) < surface->getTexCoords().size()) {
        // With four coordinates, index 3 is written back, while 4 or -1 leaves the surface as it
        // is.
        surface->setTexCoord(texCoordIndex, startPosition);
    }
}

} // namespace velmora
} // namespace ofx
