#pragma once

#include <vector>

#include "BaseUndoCmd.h"
#include "geometry/Vec2.h"

namespace ofx {
namespace velmora {

class BaseSurface;

/// Moves the texture editor's selected texture coordinate by an offset in
/// texture pixels (all of them when none is selected); undo gives back what
/// the move changed.
///
/// Works on the hub's texture editor (`Gui::getTextureEditorWidget`) through
/// `moveSelection`; a single joint's move reaches the surface in the editor's
/// next `update`, which for four joints squares the others up around it. Exec
/// therefore first writes any joint move still pending, then captures the
/// surface the editor edits and all its texture coordinates; undo puts exactly
/// those back on that surface, whatever the editor holds or has selected by
/// then (a mode switch rebuilds the joints unselected). Without a surface in
/// the editor it falls back to moving the selection back by the negated
/// offset. What moves is the editor's selection at exec, so the constructor's
/// index is not kept. A captured surface deleted before the undo leaves the
/// undo nothing to do. Logs "exec" and "undo". Main thread only.
class MvTexCoordCmd : public BaseUndoCmd {
public:
    /// Stores the offset (texture pixels); the index names the coordinate the
    /// caller saw selected and is not needed afterwards.
    MvTexCoordCmd(int texCoordIndex, Vec2 by);

    /// Logs "exec", captures the edited surface's texture coordinates, moves
    /// the selection by the offset.
    void exec() override;
    /// Logs "undo", gives the captured surface its captured coordinates.
    void undo() override;
    /// Drops the surface when it is `surface`; undo then does nothing.
    void letGoOf(const BaseSurface* surface) override;

private:
    Vec2 by;
    /// The surface the editor edited at exec (not owned); null for none.
    BaseSurface* surface;
    /// Whether the captured surface was deleted since.
    bool surfaceGone;
    std::vector<Vec2> texCoordsBefore;
};

} // namespace velmora
} // namespace ofx
