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
/// drag or `Application::moveTexCoord` moves them afterwards. Undo takes the
/// offset of the first coordinate from where it was, in pixels of the
/// surface's source texture, and moves every coordinate back by it through
/// the texture editor's `moveTexCoords` (a grid warp's grid is spread anew
/// from its corners). Without an allocated source texture undo moves nothing.
/// Logs "exec" and "undo". The surface and editor are not owned; the surface
/// must still exist at undo. Main thread only.
class MvAllTexCoordsCmd : public BaseUndoCmd {
public:
    /// Stores the surface and the editor (neither owned).
    MvAllTexCoordsCmd(BaseSurface* surface, TextureEditorWidget* textureEditor);

    /// Logs "exec", remembers the surface's texture coordinates.
    void exec() override;
    /// Logs "undo", moves all texture coordinates back by the first one's offset.
    void undo() override;

private:
    BaseSurface* surface;
    TextureEditorWidget* textureEditor;
    std::vector<Vec2> previousTexCoords;
};

} // namespace velmora
} // namespace ofx
