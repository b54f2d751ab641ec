#pragma once

#include "BaseUndoCmd.h"

namespace ofx {
namespace velmora {

class TextureEditorWidget;

/// Selects the next texture coordinate (joint) of the texture editor; undo
/// brings back the selection it replaced.
///
/// Exec remembers the editor's selected texture coordinate (-1 for none), then
/// selects the joint after it (the first after the last; the first when none
/// is selected); undo selects the remembered one again (-1 leaves no joint
/// selected). Without joints nothing changes. Logs "exec" and "undo". Main
/// thread only.
class SelNextTexCoordCmd : public BaseUndoCmd {
public:
    /// Stores the editor (not owned).
    explicit SelNextTexCoordCmd(TextureEditorWidget* textureEditor);

    /// Logs "exec", remembers the selection, selects the next texture coordinate.
    void exec() override;
    /// Logs "undo", selects the remembered texture coordinate.
    void undo() override;

private:
    TextureEditorWidget* textureEditor;
    int previousSelection;
};

} // namespace velmora
} // namespace ofx
