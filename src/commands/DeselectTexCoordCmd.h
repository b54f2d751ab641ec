#pragma once

#include "BaseUndoCmd.h"

namespace ofx {
namespace velmora {

class TextureEditorWidget;

/// Unselects every joint of the texture editor; undo selects again the last
/// joint that was selected.
///
/// Exec remembers the index of the last selected joint in list order (-1 when
/// none is), then unselects all; undo selects that joint alone again, or does
/// nothing when none was selected. Logs "exec" and "undo". Main thread only.
class DeselectTexCoordCmd : public BaseUndoCmd {
public:
    /// Stores the editor (not owned).
    explicit DeselectTexCoordCmd(TextureEditorWidget* textureEditor);

    /// Logs "exec", remembers the last selected joint, unselects every joint.
    void exec() override;
    /// Logs "undo", selects the remembered joint (if any).
    void undo() override;

private:
    TextureEditorWidget* textureEditor;
    int previousSelection;
};

} // namespace velmora
} // namespace ofx
