#pragma once

#include "BaseUndoCmd.h"
#include "geometry/Vec2.h"

namespace ofx {
namespace velmora {

/// Moves the texture editor's selected texture coordinate by an offset in
/// texture pixels (all of them when none is selected); undo moves back.
///
/// Works on the hub's texture editor (`Gui::getTextureEditorWidget`) through
/// `moveSelection`: exec with the offset, undo with the negated offset. The
/// selected joint at undo time is the one selected at exec time, since later
/// selection changes are undone first; a single joint's move reaches the
/// surface in the editor's next `update`. The index given to the constructor
/// is kept but takes no part. Logs "exec" and "undo". Main thread only.
class MvTexCoordCmd : public BaseUndoCmd {
public:
    /// Stores the texture coordinate index and the offset (texture pixels).
    MvTexCoordCmd(int texCoordIndex, Vec2 by);

    /// Logs "exec", moves the selection by the offset.
    void exec() override;
    /// Logs "undo", moves the selection by the negated offset.
    void undo() override;

private:
    int texCoordIndex;
    Vec2 by;
};

} // namespace velmora
} // namespace ofx
