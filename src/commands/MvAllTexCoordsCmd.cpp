#include "MvAllTexCoordsCmd.h"

#include "ofTexture.h"

#include "gui/TextureEditorWidget.h"
#include "sources/BaseSource.h"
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
    const std::vector<Vec2> current = surface->getTexCoords();
    if (current.empty()) return;
    // The editor moves in texture pixels; without a texture there is no size
    // to turn the offset into pixels, and the editor could not move back.
    const ofTexture* texture = surface->getSource()->getTexture();
    if (texture == nullptr || !texture->isAllocated()) return;
    Vec2 offset = previousTexCoords[0] - current[0];
    offset.x *= texture->getWidth();
    offset.y *= texture->getHeight();
    textureEditor->moveTexCoords(offset);
}

} // namespace velmora
} // namespace ofx
