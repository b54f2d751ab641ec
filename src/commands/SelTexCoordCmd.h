#pragma once

#include "BaseUndoCmd.h"

namespace ofx {
namespace velmora {

class TextureEditorWidget;

/// Selects one texture coordinate (joint) of the texture editor; undo brings
/// back the selection it replaced.
///
/// Exec remembers the editor's selected texture coordinate (-1 for none), then
/// selects the given one alone; undo selects the remembered one again (-1
/// leaves no joint selected). An index past the joints is refused by the editor
/// with its error and changes nothing. Logs "exec" and "undo". Main thread only.
class SelTexCoordCmd : public BaseUndoCmd {
public:
    /// Stores the editor (not owned) and the texture coordinate index to select.
    SelTexCoordCmd(TextureEditorWidget* textureEditor, int texCoordIndex);

    /// Logs "exec", remembers the selection, selects `texCoordIndex`.
    void exec() override;
    /// Logs "undo", selects the remembered texture coordinate.
    void undo() override;

private:
    TextureEditorWidget* textureEditor;
    int texCoordIndex;
    int previousSelection;
};

} // namespace velmora
} // namespace ofx
