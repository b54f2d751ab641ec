#pragma once

#include "BaseUndoCmd.h"

namespace ofx {
namespace velmora {

class TextureEditorWidget;

/// Selects the previous texture coordinate (joint) of the texture editor; undo
/// brings back the selection it replaced.
///
/// Exec remembers the editor's selected texture coordinate (-1 for none), then
/// selects the joint before it (the last before the first; the last when none
/// is selected); undo selects the remembered one again (-1 leaves no joint
/// selected). Without joints nothing changes. Logs "exec" and "undo". Main
/// thread only.
class SelPrevTexCoordCmd : public BaseUndoCmd {
public:
    /// Stores the editor (not owned).
    explicit SelPrevTexCoordCmd(TextureEditorWidget* textureEditor);

    /// Logs "exec", remembers the selection, selects the previous texture coordinate.
    void exec() override;
    /// Logs "undo", selects the remembered texture coordinate.
    void undo() override;

private:
    TextureEditorWidget* textureEditor;
    int previousSelection;
};

} // namespace velmora
} // namespace ofx
