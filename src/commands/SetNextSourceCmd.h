#pragma once

#include <vector>

#include "BaseUndoCmd.h"
#include "SourceData.h"

namespace ofx {
namespace velmora {

class BaseSurface;
class SourcesEditorWidget;
class TextureEditorWidget;

/// Gives the selected surface the next source in a fixed walk (key TAB):
/// every image on offer, then every video, then every generated source, then
/// the first image again. Undo gives it back the source it showed before.
///
/// The walk is built afresh at exec from the media server the sources editor
/// holds, so sources registered in between take part at once; a kind with no
/// entries is skipped, and a source that is not listed (the default source)
/// leads to the first entry. With nothing on offer, exec and undo change
/// nothing. After a change the texture editor's joints are rebuilt when the
/// editor shows this surface, since the new texture may have another size. Logs "exec" and "undo" under
/// "SetNextSourceCmd". Main thread only.
class SetNextSourceCmd : public BaseUndoCmd {
public:
    /// Stores the surface and the sources editor (not owned, not null); the
    /// joints that follow the change are the Gui hub's texture editor's.
    SetNextSourceCmd(BaseSurface* surface, SourcesEditorWidget* sourcesEditor);
    /// The same with the texture editor given (not owned, not null).
    SetNextSourceCmd(BaseSurface* surface, SourcesEditorWidget* sourcesEditor, TextureEditorWidget* textureEditor);

    /// Remembers the surface's current source, builds the walk and applies the
    /// entry after the current source's, then rebuilds the texture editor's
    /// joints when it shows this surface.
    void exec() override;
    /// When exec applied a source: applies the remembered one and rebuilds the
    /// texture editor's joints when it shows this surface.
    void undo() override;

private:
    /// `createJoints` of the texture editor, only while it edits `surface`.
    void rebuildTextureJoints();

    BaseSurface* surface;
    SourcesEditorWidget* sourcesEditor;
    TextureEditorWidget* textureEditor;
    SourceData previousSource;
    std::vector<SourceData> sources;
    /// Position of the previous source in `sources`; -1 when not listed.
    int previousIndex;
    /// Position applied by exec; -1 when exec applied nothing.
    int appliedIndex;
};

} // namespace velmora
} // namespace ofx
