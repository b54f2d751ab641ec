#pragma once

#include <vector>

#include "BaseUndoCmd.h"
#include "geometry/Vec2.h"

namespace ofx {
namespace velmora {

class BaseSurface;
class TextureEditorWidget;

/// Records all texture coordinates of a surface before they are moved
/// together; undo moves them back.
///
/// Exec only remembers the surface's texture coordinates: the texture-area
/// drag or `Application::moveTexCoord` moves them afterwards. Undo gives that
/// surface exactly the remembered coordinates back (through the texture
/// editor when it edits the surface, so the joints follow; straight into the
/// surface when the editor has moved on), rather than moving the editor's
/// joints by an offset, which would act on whatever the editor holds by then.
/// Logs "exec" and "undo". The surface and editor are not owned; a surface
/// deleted before the undo leaves it nothing to do. Main thread only.
class MvAllTexCoordsCmd : public BaseUndoCmd {
public:
    /// Stores the surface and the editor (neither owned).
    MvAllTexCoordsCmd(BaseSurface* surface, TextureEditorWidget* textureEditor);

    /// Logs "exec", remembers the surface's texture coordinates.
    void exec() override;
    /// Logs "undo", gives the surface its remembered texture coordinates.
    void undo() override;
    /// Drops the surface when it is `surface`; undo then does nothing.
    void letGoOf(const BaseSurface* surface) override;

private:
    BaseSurface* surface;
    TextureEditorWidget* textureEditor;
    std::vector<Vec2> previousTexCoords;
};

} // namespace velmora
} // namespace ofx
