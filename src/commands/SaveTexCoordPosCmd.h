#pragma once

#include <vector>

#include "BaseUndoCmd.h"
#include "geometry/Vec2.h"

namespace ofx {
namespace velmora {

class BaseSurface;

/// Records where a dragged texture coordinate was before the drag; undo puts
/// it back there.
///
/// Issued when a joint drag in texture mapping mode ends with the coordinate
/// moved; the drag has moved it already, so exec changes nothing. Undo puts
/// texture coordinate `texCoordIndex` back on the stored position; given the
/// whole list as it was at the press, undo then restores every coordinate,
/// because moving one of four joints drags the others along. Given the
/// dragged surface, undo restores that surface whatever the hub's texture
/// editor (`Gui::getTextureEditorWidget`) holds by then: through the editor
/// (`moveTexCoordTo`, so its joints follow) while it edits that surface,
/// straight into the surface otherwise. Without a surface given, it is the
/// editor's surface at undo. Logs "exec" and "undo". Main thread only.
class SaveTexCoordPosCmd : public BaseUndoCmd {
public:
    /// Stores the index and the coordinate before the drag (0 to 1 units).
    SaveTexCoordPosCmd(int texCoordIndex, Vec2 startPosition);
    /// The same, with the dragged surface (not owned) and every texture
    /// coordinate it had before the drag.
    SaveTexCoordPosCmd(BaseSurface* surface, int texCoordIndex, Vec2 startPosition,
                       std::vector<Vec2> texCoordsBefore);

    /// Logs "exec"; nothing else.
    void exec() override;
    /// Logs "undo", moves the texture coordinate back to where the drag started
    /// and, when the whole list was given, every other one too.
    void undo() override;
    /// Drops the surface when it is `surface`; undo then does nothing.
    void letGoOf(const BaseSurface* surface) override;

private:
    /// The dragged surface; null: the editor's at undo.
    BaseSurface* surface;
    /// Whether the dragged surface was deleted since (nothing left to undo).
    bool surfaceGone;
    int texCoordIndex;
    Vec2 startPosition;
    std::vector<Vec2> texCoordsBefore;
};

} // namespace velmora
} // namespace ofx
