/*
 * Holds the state from before a finished drag, so exec only logs and undo does the work through
 * the texture editor.
 */
#include "SaveTexCoordPosCmd.h"

#include "gui/Gui.h"
#include "gui/TextureEditorWidget.h"

#include <utility>

namespace ofx {
namespace velmora {

SaveTexCoordPosCmd::SaveTexCoordPosCmd(int texCoordIndex, Vec2 startPosition)
    : texCoordIndex(texCoordIndex), startPosition(startPosition) {}

SaveTexCoordPosCmd::SaveTexCoordPosCmd(int texCoordIndex, Vec2 startPosition, std::vector<Vec2> texCoordsBefore)
    : texCoordIndex(texCoordIndex), startPosition(startPosition), texCoordsBefore(std::move(texCoordsBefore)) {}

void SaveTexCoordPosCmd::exec() { logExec("SaveTexCoordPosCmd"); }

void SaveTexCoordPosCmd::undo() {
    logUndo("SaveTexCoordPosCmd");
    TextureEditorWidget* editor = Gui::instance()->getTextureEditorWidget();
    editor->moveTexCoordTo(texCoordIndex, startPosition);
    // Runs after the single move so that the full list has the last word; an empty list, as the
    // shorter constructor leaves it, skips this step.
    if (!texCoordsBefore.empty()) editor->restoreTexCoords(texCoordsBefore);
}

} // namespace velmora
} // namespace ofx
